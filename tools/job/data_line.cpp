#include "job/data_line.h"

#include <kvra2/request.h>

#include <cerrno>
#include <cstring>

namespace {

// A character takes at most four bytes in UTF-8 (and in the other sets a
// locale may use), so no longer line can hold a data text that fits.
constexpr std::size_t kLongestDataLine = std::size_t{4} * KVRA2_LONGEST_DATA;

}  // namespace

std::optional<std::string> readDataLine(std::FILE* in, std::string& error) {
    std::string line;
    int c;
    // One byte more than the longest line may hold its CR; two more settle
    // that it is too long without reading the rest of it.
    while (line.size() < kLongestDataLine + 2 && (c = std::getc(in)) != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
    }
    if (std::ferror(in)) {
        error = std::string("cannot read standard input: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLongestDataLine) {
        error = "standard input: the line is longer than " + std::to_string(kLongestDataLine) +
                " bytes; a data text holds at most " + std::to_string(KVRA2_LONGEST_DATA) + " characters";
        return std::nullopt;
    }
    return line;
}
