#include "output/locked_pixels.h"

#include <cstring>

LockedPixels::LockedPixels(Gdiplus::Bitmap& bitmap) : bitmap_(bitmap) {
    Gdiplus::Rect whole(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
    locked_ = bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data_) == Gdiplus::Ok;
}

LockedPixels::~LockedPixels() {
    if (locked_) bitmap_.UnlockBits(&data_);
}

bool LockedPixels::sameAsRowAbove(UINT y) const {
    return y > 0 && std::memcmp(row(y), row(y - 1), static_cast<std::size_t>(data_.Width) * 4) == 0;
}
