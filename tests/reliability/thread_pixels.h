// The pixels of a bitmap as ARGB values, row by row, for comparing what
// threads drew with what one thread draws.
#ifndef KVRA2_THREAD_PIXELS_H
#define KVRA2_THREAD_PIXELS_H

#include <gdiplus.h>

#include <cstdint>
#include <cstring>
#include <vector>

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    bool operator==(const Pixels& other) const {
        return width == other.width && height == other.height && argb == other.argb;
    }
};

// Empty when the bitmap is null or cannot be read.
inline Pixels pixelsOf(Gdiplus::Bitmap* bitmap) {
    Pixels pixels;
    if (bitmap == nullptr || bitmap->GetLastStatus() != Gdiplus::Ok) return pixels;
    const int width = static_cast<int>(bitmap->GetWidth());
    const int height = static_cast<int>(bitmap->GetHeight());
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data;
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    static_cast<const unsigned char*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    static_cast<std::size_t>(width) * 4);
    bitmap->UnlockBits(&data);
    return pixels;
}

#endif
