#include "output/data_file_name.h"

#include <climits>
#include <cstdio>

namespace {

constexpr const char* kData = "{data}";
constexpr const char* kLine = "{line}";

std::size_t nameStart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

void replaceAll(std::string& text, std::size_t from, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder, from); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool checkNamePattern(const std::string& pattern, std::string& error) {
    const std::size_t start = nameStart(pattern);
    const std::string folder = pattern.substr(0, start);
    if (folder.find(kData) != std::string::npos || folder.find(kLine) != std::string::npos) {
        error = "--name: {data} and {line} may stand in the file's name only, not in its folder";
        return false;
    }
    if (pattern.find(kData, start) == std::string::npos && pattern.find(kLine, start) == std::string::npos) {
        error = "--name: the pattern needs {data} or {line}, or every line would write the same file";
        return false;
    }
    return true;
}

std::string safeFileName(const std::string& text) {
    std::string name = text.substr(0, kLongestDataInName);
    if (name.size() < text.size()) {
        // Not in the middle of a character: back to the start of the one cut.
        std::size_t end = name.size();
        while (end > 0 && isContinuationByte(static_cast<unsigned char>(text[end]))) --end;
        name.resize(end);
    }
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F) c = '_';
    }
    if (!name.empty() && name[0] == '.') name[0] = '_';  // no hidden file, no "." or ".."
    return name;
}

std::optional<std::string> namedOutputPath(const std::string& pattern, const std::string& text, long line,
                                           std::string& error) {
    const std::size_t start = nameStart(pattern);
    char number[32];
    std::snprintf(number, sizeof number, "%04ld", line);
    std::string path = pattern;
    // {line} first: the data may hold the text "{line}".
    replaceAll(path, start, kLine, number);
    replaceAll(path, start, kData, safeFileName(text));
    const std::string name = path.substr(start);
    // Belt and braces: whatever the pattern and data, the file stays in the folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        error = "the data make no file name in the folder";
        return std::nullopt;
    }
    if (name.size() > NAME_MAX) {
        error = "the file name from the data is " + std::to_string(name.size()) + " bytes long, more than " +
                std::to_string(NAME_MAX);
        return std::nullopt;
    }
    return path;
}
