#include "rendered_bitmap.h"

#include <cstring>

ArgbPixels pixelsOf(Gdiplus::Bitmap& bitmap) {
    ArgbPixels pixels;
    pixels.width = static_cast<int>(bitmap.GetWidth());
    pixels.height = static_cast<int>(bitmap.GetHeight());
    Gdiplus::Rect all(0, 0, pixels.width, pixels.height);
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return ArgbPixels{};
    pixels.argb.resize(static_cast<size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(&pixels.argb[static_cast<size_t>(y) * pixels.width],
                    static_cast<const unsigned char*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    static_cast<size_t>(pixels.width) * 4);
    bitmap.UnlockBits(&data);
    return pixels;
}

GreyImage greyImageOf(const ArgbPixels& pixels) {
    GreyImage image;
    image.width = pixels.width;
    image.height = pixels.height;
    image.pixels.resize(pixels.argb.size());
    for (size_t i = 0; i < pixels.argb.size(); ++i) {
        std::uint32_t p = pixels.argb[i];
        unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        image.pixels[i] = static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114) / 1000);
    }
    return image;
}
