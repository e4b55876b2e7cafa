#include "batch/batch_lines.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

constexpr const char* kStandardInput = "-";

}  // namespace

std::optional<std::vector<std::string>> readBatchLines(const std::string& path, std::string& error) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != kStandardInput) {
        file.open(path, std::ios::binary);
        if (!file) {
            error = "cannot read '" + path + "': " + std::strerror(errno);
            return std::nullopt;
        }
        in = &file;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(*in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (in->bad()) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    return lines;
}
