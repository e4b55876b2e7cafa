#include "writers/locked_pixels.h"

#include <algorithm>
#include <cstring>

namespace kvra2 {

namespace {

// Enough rows that a run of alike rows is worked out once per read, few
// enough that they stay in the processor's cache.
constexpr UINT kRowsPerRead = 16;

}  // namespace

LockedPixels::LockedPixels(Gdiplus::Bitmap& bitmap, const AlikeRows& alike)
    : bitmap_(bitmap), alike_(alike), width_(bitmap.GetWidth()), height_(bitmap.GetHeight()) {
    if (width_ == 0 || height_ == 0) return;
    rows_.resize(static_cast<std::size_t>(width_) * std::min(height_, kRowsPerRead));
    readable_ = true;
    read(0);
}

bool LockedPixels::read(UINT first) const {
    UINT count = std::min(height_ - first, kRowsPerRead);
    // Rows known to repeat the one above are never read.
    for (UINT y = first + 1; y < first + count; ++y) {
        if (alike_.sameAsRowAbove(static_cast<int>(y))) {
            count = y - first;
            break;
        }
    }
    Gdiplus::Rect area(0, static_cast<INT>(first), static_cast<INT>(width_), static_cast<INT>(count));
    Gdiplus::BitmapData data{};
    data.Width = width_;
    data.Height = count;
    data.Stride = static_cast<INT>(width_ * 4);
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = rows_.data();
    const UINT mode = Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf;
    if (bitmap_.LockBits(&area, mode, PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        count_ = 0;
        readable_ = false;
        return false;
    }
    bitmap_.UnlockBits(&data);
    first_ = first;
    count_ = count;
    return true;
}

UINT LockedPixels::firstAlike(UINT y) const {
    for (int i = 0; i < alike_.count; ++i) {
        const RowSpan& span = alike_.spans[i];
        if (static_cast<int>(y) > span.first && static_cast<int>(y) < span.end) return static_cast<UINT>(span.first);
    }
    return y;
}

const std::uint32_t* LockedPixels::row(UINT y) const { return readRow(firstAlike(y)); }

const std::uint32_t* LockedPixels::readRow(UINT y) const {
    if (!holds(y) && !read(y)) return rows_.data();
    return rows_.data() + static_cast<std::size_t>(y - first_) * width_;
}

bool LockedPixels::sameAsRowAbove(UINT y) const {
    if (y == 0) return false;
    if (alike_.sameAsRowAbove(static_cast<int>(y))) return true;
    // Both rows in the room at once: the read starts at the row above.
    if (!(holds(y - 1) && holds(y)) && !read(y - 1)) return true;
    return std::memcmp(readRow(y), readRow(y - 1), static_cast<std::size_t>(width_) * 4) == 0;
}

}  // namespace kvra2
