#include "writers/bit_rows.h"

#include "gdiplus.h"

#include <cstdint>

namespace kvra2 {

unsigned luminanceOnPaper(std::uint32_t argb) {
    unsigned alpha = argb >> 24;
    unsigned luminance = (((argb >> 16) & 0xff) * 299 + ((argb >> 8) & 0xff) * 587 + (argb & 0xff) * 114);
    // Over white: alpha of the pixel, the rest paper (255 × 1000).
    return (luminance * alpha + 255000u * (255 - alpha)) / 255;
}

std::optional<BitRows> bitRowsOf(Gdiplus::Bitmap& bitmap, std::string& error) {
    BitRows rows;
    rows.width = static_cast<int>(bitmap.GetWidth());
    rows.height = static_cast<int>(bitmap.GetHeight());
    rows.bytesPerRow = (rows.width + 7) / 8;
    Gdiplus::Rect whole(0, 0, rows.width, rows.height);
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        error = "cannot read the bitmap's pixels";
        return std::nullopt;
    }
    rows.bits.assign(static_cast<std::size_t>(rows.bytesPerRow) * rows.height, 0);
    for (int y = 0; y < rows.height; ++y) {
        const auto* pixel = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) +
                                                                   static_cast<std::ptrdiff_t>(y) * data.Stride);
        unsigned char* out = &rows.bits[static_cast<std::size_t>(y) * rows.bytesPerRow];
        for (int x = 0; x < rows.width; ++x) {
            if (isDarkOnPaper(pixel[x])) out[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
    }
    bitmap.UnlockBits(&data);
    return rows;
}

}  // namespace kvra2
