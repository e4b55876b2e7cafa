#include "writers/bit_rows.h"

#include "writers/locked_pixels.h"

#include <cstdint>
#include <cstring>

namespace kvra2 {

unsigned luminanceOnPaper(std::uint32_t argb) {
    unsigned alpha = argb >> 24;
    unsigned luminance = (((argb >> 16) & 0xff) * 299 + ((argb >> 8) & 0xff) * 587 + (argb & 0xff) * 114);
    // Over white: alpha of the pixel, the rest paper (255 × 1000).
    return (luminance * alpha + 255000u * (255 - alpha)) / 255;
}

void darkBitsOf(const std::uint32_t* pixels, std::size_t width, unsigned char* bits) {
    if (width == 0) return;
    // A label's rows are long runs of one colour: each run is judged once.
    std::uint32_t last = pixels[0];
    unsigned dark = isDarkOnPaper(last) ? 1 : 0;
    unsigned byte = 0;
    for (std::size_t x = 0; x < width; ++x) {
        if (pixels[x] != last) {
            last = pixels[x];
            dark = isDarkOnPaper(last) ? 1 : 0;
        }
        byte = byte << 1 | dark;
        if (x % 8 == 7) {
            bits[x / 8] = static_cast<unsigned char>(byte);
            byte = 0;
        }
    }
    if (width % 8 != 0) bits[width / 8] = static_cast<unsigned char>(byte << (8 - width % 8));
}

std::optional<BitRows> bitRowsOf(Gdiplus::Bitmap& bitmap, std::string& error, const AlikeRows& alike) {
    BitRows rows;
    LockedPixels pixels(bitmap, alike);
    rows.width = static_cast<int>(pixels.width());
    rows.height = static_cast<int>(pixels.height());
    rows.bytesPerRow = (rows.width + 7) / 8;
    rows.bits.resize(static_cast<std::size_t>(rows.bytesPerRow) * rows.height);
    const auto bytes = static_cast<std::size_t>(rows.bytesPerRow);
    for (UINT y = 0; y < pixels.height(); ++y) {
        unsigned char* out = &rows.bits[y * bytes];
        if (pixels.sameAsRowAbove(y)) {
            std::memcpy(out, out - bytes, bytes);
        } else {
            darkBitsOf(pixels.row(y), pixels.width(), out);
        }
    }
    if (!pixels.locked()) {
        error = "cannot read the bitmap's pixels";
        return std::nullopt;
    }
    return rows;
}

}  // namespace kvra2
