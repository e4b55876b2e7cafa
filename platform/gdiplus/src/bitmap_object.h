// The native bitmap: 32-bit ARGB pixels (not premultiplied), rows of
// width × 4 bytes, in memory the bitmap owns.
#ifndef KVRA2_PLATFORM_BITMAP_OBJECT_H
#define KVRA2_PLATFORM_BITMAP_OBJECT_H

#include <cstdint>
#include <cstdlib>

#include "gdiplus.h"

namespace standin {

constexpr Gdiplus::REAL kDefaultDpi = 96.0f;

struct BitmapObject : Gdiplus::GpBitmap {
    INT width = 0;
    INT height = 0;
    Gdiplus::REAL dpiX = kDefaultDpi;
    Gdiplus::REAL dpiY = kDefaultDpi;
    std::uint32_t* pixels = nullptr;
    bool locked = false;

    BitmapObject() = default;
    BitmapObject(const BitmapObject&) = delete;
    BitmapObject& operator=(const BitmapObject&) = delete;
    ~BitmapObject() { std::free(pixels); }

    std::uint32_t* row(INT y) const { return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
};

// Every image this platform makes is a bitmap.
inline BitmapObject* asBitmap(Gdiplus::GpImage* image) {
    return static_cast<BitmapObject*>(static_cast<Gdiplus::GpBitmap*>(image));
}
inline BitmapObject* asBitmap(Gdiplus::GpBitmap* bitmap) { return static_cast<BitmapObject*>(bitmap); }

}  // namespace standin

#endif
