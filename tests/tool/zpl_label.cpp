#include "zpl_label.h"

#include <cstdlib>

namespace {

std::optional<long> numberAfter(const std::string& text, const std::string& command, std::size_t& end) {
    std::size_t at = text.find(command);
    if (at == std::string::npos) return std::nullopt;
    const char* start = text.c_str() + at + command.size();
    char* stop = nullptr;
    long value = std::strtol(start, &stop, 10);
    if (stop == start) return std::nullopt;
    end = static_cast<std::size_t>(stop - text.c_str());
    return value;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<ZplLabel> readZplLabel(const std::string& zpl) {
    if (zpl.rfind("^XA", 0) != 0 || zpl.size() < 4 || zpl.compare(zpl.size() - 4, 4, "^XZ\n") != 0) return std::nullopt;
    ZplLabel label;
    std::size_t end = 0;
    std::optional<long> width = numberAfter(zpl, "^PW", end);
    std::optional<long> length = numberAfter(zpl, "^LL", end);
    if (!width || !length || zpl.find("^FO0,0^GFA,") == std::string::npos) return std::nullopt;
    label.printWidth = static_cast<int>(*width);
    label.labelLength = static_cast<int>(*length);
    // ^GFA,total,total,bytes per row,data^FS
    std::optional<long> total = numberAfter(zpl, "^GFA,", end);
    if (!total || zpl[end] != ',') return std::nullopt;
    char* stop = nullptr;
    long fieldTotal = std::strtol(zpl.c_str() + end + 1, &stop, 10);
    if (*stop != ',') return std::nullopt;
    long rowBytes = std::strtol(stop + 1, &stop, 10);
    if (*stop != ',' || fieldTotal != *total || rowBytes <= 0 || *total % rowBytes != 0) return std::nullopt;
    std::size_t data = static_cast<std::size_t>(stop + 1 - zpl.c_str());
    std::size_t fieldEnd = zpl.find("^FS", data);
    if (fieldEnd == std::string::npos) return std::nullopt;
    std::string bytes;
    int high = -1;
    for (std::size_t i = data; i < fieldEnd; ++i) {
        if (zpl[i] == '\n') continue;
        int value = hexValue(zpl[i]);
        if (value < 0) return std::nullopt;
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    if (high >= 0 || static_cast<long>(bytes.size()) != *total) return std::nullopt;
    int rows = static_cast<int>(*total / rowBytes);
    if (rows != label.labelLength || (label.printWidth + 7) / 8 != rowBytes) return std::nullopt;
    label.image.width = label.printWidth;
    label.image.height = rows;
    label.image.pixels.assign(static_cast<std::size_t>(label.printWidth) * rows, 255);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < label.printWidth; ++x) {
            auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(y * rowBytes + x / 8)]);
            if (byte & (0x80u >> (x % 8))) label.image.pixels[static_cast<std::size_t>(y) * label.printWidth + x] = 0;
        }
    }
    return label;
}
