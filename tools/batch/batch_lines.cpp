#include "batch/batch_lines.h"

#include <cerrno>
#include <cstdio>  // getline too, on POSIX systems
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kStandardInput = "-";

struct CloseFile {
    void operator()(std::FILE* file) const {
        if (file != stdin) std::fclose(file);
    }
};

// getline's room, grown by it as lines need.
struct LineRoom {
    char* bytes = nullptr;
    std::size_t size = 0;
    LineRoom() = default;
    LineRoom(const LineRoom&) = delete;
    LineRoom& operator=(const LineRoom&) = delete;
    ~LineRoom() { std::free(bytes); }
};

}  // namespace

// Read with the C library's getline rather than iostreams: a program that
// includes <iostream> sets up its standard streams and locale at start-up,
// which every one-label run would pay for.
std::optional<std::vector<std::string>> readBatchLines(const std::string& path, std::string& error) {
    std::unique_ptr<std::FILE, CloseFile> in(path == kStandardInput ? stdin : std::fopen(path.c_str(), "rb"));
    if (in == nullptr) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::string> lines;
    LineRoom room;
    for (;;) {
        const ssize_t length = getline(&room.bytes, &room.size, in.get());
        if (length < 0) break;
        std::string line(room.bytes, static_cast<std::size_t>(length));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    if (std::ferror(in.get()) != 0 || std::feof(in.get()) == 0) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    return lines;
}
