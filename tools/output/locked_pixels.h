// A bitmap's pixels, locked for reading as 32-bit ARGB and unlocked when the
// object goes.
#ifndef KVRA2_TOOL_LOCKED_PIXELS_H
#define KVRA2_TOOL_LOCKED_PIXELS_H

#include "gdiplus.h"

#include <cstdint>

class LockedPixels {
public:
    explicit LockedPixels(Gdiplus::Bitmap& bitmap);
    ~LockedPixels();
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    bool locked() const { return locked_; }
    UINT width() const { return data_.Width; }
    UINT height() const { return data_.Height; }
    const std::uint32_t* row(UINT y) const {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data_.Scan0) +
                                                      static_cast<std::ptrdiff_t>(y) * data_.Stride);
    }
    // Whether row y holds the very pixels of row y - 1.
    bool sameAsRowAbove(UINT y) const;

private:
    Gdiplus::Bitmap& bitmap_;
    Gdiplus::BitmapData data_{};
    bool locked_ = false;
};

#endif
