#include "bitmap_pixels.h"

#include <gdiplus.h>

#include <functional>

namespace {

void forEachPixel(Gdiplus::Bitmap& bitmap, const std::function<void(int, int, std::uint32_t)>& visit) {
    Gdiplus::Rect whole(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return;
    for (int y = 0; y < whole.Height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) +
                                                                 static_cast<std::ptrdiff_t>(y) * data.Stride);
        for (int x = 0; x < whole.Width; ++x) visit(x, y, row[x]);
    }
    bitmap.UnlockBits(&data);
}

}  // namespace

GreyImage greyImageOf(Gdiplus::Bitmap& bitmap) {
    GreyImage image;
    image.width = static_cast<int>(bitmap.GetWidth());
    image.height = static_cast<int>(bitmap.GetHeight());
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    forEachPixel(bitmap, [&](int x, int y, std::uint32_t argb) {
        unsigned red = argb >> 16 & 0xFF, green = argb >> 8 & 0xFF, blue = argb & 0xFF;
        image
            .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>((red * 299 + green * 587 + blue * 114 + 500) / 1000);
    });
    return image;
}

bool anyPixelFrom(Gdiplus::Bitmap& bitmap, int firstColumn, std::uint32_t ground) {
    bool found = false;
    forEachPixel(bitmap,
                 [&](int x, int, std::uint32_t argb) { found = found || (x >= firstColumn && argb != ground); });
    return found;
}
