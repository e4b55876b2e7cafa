#include "verify/reflectance_image.h"

#include <cstring>

namespace kvra2 {

namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, const char* magic, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

std::string sizeText(long width, long height) { return std::to_string(width) + " x " + std::to_string(height); }

bool decodeByKind(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    if (startsWith(bytes, "\x89PNG", 4)) return loadPngImage(bytes, image, error);
    if (startsWith(bytes, "\xFF\xD8", 2)) return loadJpegImage(bytes, image, error);
    if (startsWith(bytes, "II*", 4) || startsWith(bytes, "MM\0*", 4)) return loadTiffImage(bytes, image, error);
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6') {
        return loadNetpbmImage(bytes, image, error);
    }
    if (startsWith(bytes, "RIFF", 4) && bytes.size() >= 12 && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0) {
        return loadWebpImage(bytes, image, error);
    }
    error = "not a PNG, PBM, PGM, PPM, JPEG, TIFF or WebP image";
    return false;
}

}  // namespace

bool checkImageSize(long width, long height, std::string& error) {
    if (width <= 0 || height <= 0 ||
        static_cast<unsigned long>(width) > kLargestImagePixels / static_cast<unsigned long>(height)) {
        error = "image size " + sizeText(width, height) + " is empty or too large";
        return false;
    }
    return true;
}

bool checkImageDataHolds(long width, long height, std::uint64_t leastBytes, std::uint64_t heldBytes,
                         std::string& error) {
    if (heldBytes >= leastBytes) return true;
    error = "a " + sizeText(width, height) + " image needs at least " + std::to_string(leastBytes) +
            " bytes of image data; the file holds " + std::to_string(heldBytes);
    return false;
}

bool sizeReflectanceImage(ReflectanceImage& image, long width, long height, std::string& error) {
    if (!checkImageSize(width, height, error)) return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.reflectance.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1.0F);
    return true;
}

bool decodeReflectanceImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    if (decodeByKind(bytes, image, error)) return true;
    // Nothing of a file read in part is kept.
    image = ReflectanceImage{};
    return false;
}

bool loadReflectanceImage(const std::string& path, ReflectanceImage& image, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readImageFile(path, bytes, error)) return false;
    if (decodeReflectanceImage(bytes, image, error)) return true;
    error = path + ": " + error;
    return false;
}

}  // namespace kvra2
