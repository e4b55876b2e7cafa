// Only the few bytes on the way to one tag of the first directory are read,
// each offset checked against the segment, so that a damaged or hostile
// segment costs nothing and at worst leaves the image as stored.
#include "verify/exif_orientation.h"

#include <cstring>
#include <utility>

namespace kvra2 {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kExifHeader = 6;  // "Exif\0\0"
constexpr std::size_t kEntryBytes = 12;

struct TiffBytes {
    const std::uint8_t* data;
    std::size_t size;
    bool bigEndian;

    bool holds(std::size_t at, std::size_t length) const { return at <= size && length <= size - at; }
    std::uint32_t read(std::size_t at, int length) const {
        std::uint32_t value = 0;
        for (int i = 0; i < length; ++i) {
            const std::uint32_t byte = data[at + static_cast<std::size_t>(bigEndian ? i : length - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }
};

}  // namespace

int exifOrientation(const std::uint8_t* data, std::size_t size) {
    if (size < kExifHeader + 8 || std::memcmp(data, "Exif\0\0", kExifHeader) != 0) return 1;
    const std::uint8_t* tiffStart = data + kExifHeader;
    const bool big = tiffStart[0] == 'M' && tiffStart[1] == 'M';
    if (!big && !(tiffStart[0] == 'I' && tiffStart[1] == 'I')) return 1;
    const TiffBytes tiff{tiffStart, size - kExifHeader, big};
    if (tiff.read(2, 2) != 42) return 1;
    const std::size_t directory = tiff.read(4, 4);
    if (!tiff.holds(directory, 2)) return 1;
    const std::size_t entries = tiff.read(directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        if (!tiff.holds(entry, kEntryBytes)) return 1;
        if (tiff.read(entry, 2) != kOrientationTag) continue;
        if (tiff.read(entry + 2, 2) != kShortType || tiff.read(entry + 4, 4) != 1) return 1;
        const std::uint32_t orientation = tiff.read(entry + 8, 2);
        return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
    }
    return 1;
}

void applyOrientation(ReflectanceImage& image, int orientation) {
    if (orientation <= 1 || orientation > 8) return;
    const int width = image.width;
    const int height = image.height;
    // 5-8 turn a quarter: the sides trade places.
    const bool quarter = orientation >= 5;
    const int turnedWidth = quarter ? height : width;
    const int turnedHeight = quarter ? width : height;
    std::vector<float> turned(image.reflectance.size());
    for (int y = 0; y < turnedHeight; ++y) {
        for (int x = 0; x < turnedWidth; ++x) {
            // The stored pixel seen at (x, y).
            int fromX = x;
            int fromY = y;
            switch (orientation) {
            case 2: fromX = width - 1 - x; break;
            case 3:
                fromX = width - 1 - x;
                fromY = height - 1 - y;
                break;
            case 4: fromY = height - 1 - y; break;
            case 5:
                fromX = y;
                fromY = x;
                break;
            case 6:
                fromX = y;
                fromY = height - 1 - x;
                break;
            case 7:
                fromX = width - 1 - y;
                fromY = height - 1 - x;
                break;
            default:
                fromX = width - 1 - y;
                fromY = x;
                break;
            }
            turned[static_cast<std::size_t>(y) * turnedWidth + x] = image.at(fromX, fromY);
        }
    }
    image.reflectance = std::move(turned);
    image.width = turnedWidth;
    image.height = turnedHeight;
}

}  // namespace kvra2
