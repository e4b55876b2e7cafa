#include "job/data_line.h"

#include <cerrno>
#include <cstring>

LineRead readLineWithin(std::FILE* in, std::size_t longest, std::string& line) {
    line.clear();
    bool ended = false;  // by its LF
    int c = 0;
    flockfile(in);
    // One byte more than the longest line may hold its CR; two more settle
    // that it is too long without reading the rest of it.
    while (line.size() < longest + 2 && (c = getc_unlocked(in)) != EOF) {
        if (c == '\n') {
            ended = true;
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    const bool failed = c == EOF && std::ferror(in) != 0;
    funlockfile(in);
    if (failed) return LineRead::Failed;
    if (!ended && line.empty() && c == EOF) return LineRead::End;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.size() > longest ? LineRead::TooLong : LineRead::Line;
}

std::string tooLongReason() {
    return "longer than " + std::to_string(kLongestDataLine) + " bytes; a data text holds at most " +
           std::to_string(KVRA2_LONGEST_DATA) + " characters";
}

std::optional<std::string> readDataLine(std::FILE* in, std::string& error) {
    std::string line;
    switch (readLineWithin(in, kLongestDataLine, line)) {
    case LineRead::Failed:
        error = std::string("cannot read standard input: ") + std::strerror(errno);
        return std::nullopt;
    case LineRead::TooLong: error = "standard input: the line is " + tooLongReason(); return std::nullopt;
    case LineRead::End:
    case LineRead::Line: break;
    }
    return line;
}
