// The native bitmap: 32-bit ARGB pixels (not premultiplied), rows of
// width × 4 bytes, in memory the bitmap owns.
//
// Until its pixels are first needed, a bitmap's content may be held as a
// description instead: one background colour with rectangle fills on top.
// A new bitmap is transparent black that way, and filling the whole of it
// starts a new description, so that no pixel is written twice. The pixels
// are settled (written from the description) before anything reads or
// draws on them in another way. Text settles only the rows it is drawn on;
// a released context leaves its fills with the bitmap, and reading into a
// caller's memory works described rows out without writing them, so that
// a label read row by row never has all its pixels written.
#ifndef KVRA2_PLATFORM_BITMAP_OBJECT_H
#define KVRA2_PLATFORM_BITMAP_OBJECT_H

#include <cstdint>
#include <cstdlib>

#include "deferred_fills.h"
#include "gdiplus.h"
#include "recycled_memory.h"

namespace standin {

constexpr Gdiplus::REAL kDefaultDpi = 96.0f;

struct BitmapObject : Gdiplus::GpBitmap, Recycled {
    INT width = 0;
    INT height = 0;
    Gdiplus::REAL dpiX = kDefaultDpi;
    Gdiplus::REAL dpiY = kDefaultDpi;
    std::uint32_t* pixels = nullptr;
    bool locked = false;

    bool settled = false;        // the pixels hold the content
    RowRange settledRows{0, 0};  // rows that hold it while the others are described
    Gdiplus::ARGB background = 0;
    DeferredFills* deferred = nullptr;  // the describing context's, if any
    KeptFills* kept = nullptr;          // or those a released context left

    BitmapObject() = default;
    BitmapObject(const BitmapObject&) = delete;
    BitmapObject& operator=(const BitmapObject&) = delete;
    ~BitmapObject() {
        if (deferred != nullptr) deferred->describing = nullptr;  // a context may outlive it
        releaseKeptFills(kept);
        std::free(pixels);
    }

    std::size_t pixelCount() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    // A row of settled pixels.
    std::uint32_t* row(INT y) {
        if (!holdsRow(y)) settlePixels(*this);
        return storedRow(y);
    }
    // Whether row y's pixels hold its content.
    bool holdsRow(INT y) const { return settled || (y >= settledRows.first && y < settledRows.end); }
    // A row as stored, settled or not.
    std::uint32_t* storedRow(INT y) const {
        return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

// Every image this platform makes is a bitmap.
inline BitmapObject* asBitmap(Gdiplus::GpImage* image) {
    return static_cast<BitmapObject*>(static_cast<Gdiplus::GpBitmap*>(image));
}
inline BitmapObject* asBitmap(Gdiplus::GpBitmap* bitmap) { return static_cast<BitmapObject*>(bitmap); }

}  // namespace standin

#endif
