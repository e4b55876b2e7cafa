#include "output/data_file_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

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

bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder relative to the working folder, or nothing when it lies
// outside it: absolute elsewhere, or climbing with "..".
std::optional<std::string> insideWorkingFolder(const std::string& folder) {
    std::string relative = folder;
    if (folder[0] == '/') {
        std::vector<char> buffer(PATH_MAX);
        if (getcwd(buffer.data(), buffer.size()) == nullptr) return std::nullopt;
        std::string working = buffer.data();
        if (working.back() != '/') working += '/';
        if (folder.compare(0, working.size(), working) != 0) return std::nullopt;
        relative = folder.substr(working.size());
    }
    for (std::size_t start = 0; start < relative.size();) {
        const std::size_t slash = relative.find('/', start);
        const std::size_t end = slash == std::string::npos ? relative.size() : slash;
        if (relative.compare(start, end - start, "..") == 0) return std::nullopt;
        start = end + 1;
    }
    return relative;
}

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

bool makeNameFolder(const std::string& pattern, std::string& error) {
    const std::string folder = pattern.substr(0, nameStart(pattern));
    if (folder.empty() || isFolder(folder)) return true;
    const std::optional<std::string> relative = insideWorkingFolder(folder);
    if (!relative) {
        error = "--name: the folder '" + folder +
                "' does not exist; kvra2 makes missing folders only inside the working folder";
        return false;
    }
    // Each folder from the top down, the way mkdir -p does.
    for (std::size_t slash = relative->find('/'); slash != std::string::npos; slash = relative->find('/', slash + 1)) {
        const std::string step = relative->substr(0, slash);
        if (step.empty() || step.back() == '/' || isFolder(step)) continue;
        if (mkdir(step.c_str(), 0777) != 0 && !(errno == EEXIST && isFolder(step))) {
            error = "--name: cannot make the folder '" + step + "': " + std::strerror(errno);
            return false;
        }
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
