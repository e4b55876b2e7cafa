#include "verify/reflectance_image.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace kvra2 {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    if (std::ferror(file.get())) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool startsWith(const std::vector<std::uint8_t>& bytes, const char* magic, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

}  // namespace

bool sizeReflectanceImage(ReflectanceImage& image, long width, long height, std::string& error) {
    if (width <= 0 || height <= 0 ||
        static_cast<unsigned long>(width) > kLargestImagePixels / static_cast<unsigned long>(height)) {
        error = "image size " + std::to_string(width) + " x " + std::to_string(height) + " is empty or too large";
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.reflectance.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1.0F);
    return true;
}

bool loadReflectanceImage(const std::string& path, ReflectanceImage& image, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, bytes, error)) return false;
    bool loaded = false;
    if (startsWith(bytes, "\x89PNG", 4)) {
        loaded = loadPngImage(bytes, image, error);
    } else if (startsWith(bytes, "\xFF\xD8", 2)) {
        loaded = loadJpegImage(bytes, image, error);
    } else if (startsWith(bytes, "II*", 4) || startsWith(bytes, "MM\0*", 4)) {
        loaded = loadTiffImage(path, image, error);
    } else if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6') {
        loaded = loadNetpbmImage(bytes, image, error);
    } else {
        error = path + " is not a PNG, PBM, PGM, PPM, JPEG or TIFF image";
        return false;
    }
    if (!loaded && error.find(path) == std::string::npos) error = path + ": " + error;
    return loaded;
}

}  // namespace kvra2
