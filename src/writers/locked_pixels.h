// A bitmap's pixels read as 32-bit ARGB a few rows at a time into memory
// of the reader's own, so that reading a label does not need all its
// pixels written out at once. Rows the drawing says are alike are read
// once and never compared.
#ifndef KVRA2_LOCKED_PIXELS_H
#define KVRA2_LOCKED_PIXELS_H

#include "gdiplus.h"
#include "render/alike_rows.h"

#include <cstdint>
#include <vector>

namespace kvra2 {

class LockedPixels {
public:
    explicit LockedPixels(Gdiplus::Bitmap& bitmap, const AlikeRows& alike = AlikeRows());
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    // Whether every row asked for so far could be read.
    bool locked() const { return readable_; }
    UINT width() const { return width_; }
    UINT height() const { return height_; }
    // Row y, valid until another row is asked for (stale pixels when it
    // could not be read: locked() then says so).
    const std::uint32_t* row(UINT y) const;
    // Whether row y holds the very pixels of row y - 1: known for alike
    // rows, compared for the others.
    bool sameAsRowAbove(UINT y) const;

private:
    // Reads the rows from first on (as many as the room holds); false when
    // the platform refuses.
    bool read(UINT first) const;
    bool holds(UINT y) const { return y >= first_ && y - first_ < count_; }

    // Row y itself, read when the room does not hold it.
    const std::uint32_t* readRow(UINT y) const;
    // The first row of the alike rows y is among, else y.
    UINT firstAlike(UINT y) const;

    Gdiplus::Bitmap& bitmap_;
    AlikeRows alike_;
    UINT width_;
    UINT height_;
    mutable bool readable_ = false;
    mutable std::vector<std::uint32_t> rows_;
    mutable UINT first_ = 0;  // rows_ holds rows [first_, first_ + count_)
    mutable UINT count_ = 0;
};

}  // namespace kvra2

#endif
