// One filled rectangle in pixel coordinates, and how it paints a row.
// Without anti-aliasing a pixel is filled when its centre lies in the
// half-open rectangle [left, right) × [top, bottom), so that adjacent
// rectangles neither overlap nor leave a gap. With anti-aliasing each pixel
// takes the brush in proportion to the area the rectangle covers.
#ifndef KVRA2_PLATFORM_RECT_FILL_H
#define KVRA2_PLATFORM_RECT_FILL_H

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "gdiplus.h"

namespace standin {

// Plain data, so that a context's room for many of them costs nothing to make.
struct RectFill {
    double left, top, right, bottom;  // pixels; right > left, bottom > top
    Gdiplus::ARGB color;
    bool antiAliased;
};

struct RowRange {
    INT first;  // first row touched
    INT end;    // one past the last
};

// The rows the fill touches on a bitmap of that height.
RowRange rowsTouched(const RectFill& fill, INT height);

// Whether a fill touching rows paints every row of the band [first, end).
inline bool coversBand(const RowRange& rows, INT first, INT end) { return rows.first <= first && rows.end >= end; }

// Where the fill's effect on a row can change from one row to the next:
// rows between two consecutive boundaries are painted alike. Writes at
// most kMaxRowBoundaries values and returns their number.
constexpr int kMaxRowBoundaries = 4;
int rowBoundaries(const RectFill& fill, INT height, INT* boundaries);

// Whether the fill replaces every pixel of a width × height bitmap.
bool replacesAll(const RectFill& fill, INT width, INT height);

// The columns a fill paints on rows of a given width, alike on every row it
// touches, so worked out once: an anti-aliased fill's partly covered edge
// columns (at most one a side) with their coverage, and the run of columns
// between them that it covers whole; a plain fill's run of pixel centres.
struct FillColumns {
    INT first;       // first column touched
    INT innerFirst;  // first column covered whole ([first, innerFirst) is the left edge)
    INT innerEnd;    // one past the last column covered whole
    INT end;         // one past the last column touched ([innerEnd, end) is the right edge)
    double leftCoverage, rightCoverage;
};

FillColumns columnsOf(const RectFill& fill, INT width);

// Paints the fill onto row y, one of the rows it touches, with its columns.
void paintRow(std::uint32_t* row, INT y, const RectFill& fill, const FillColumns& columns);

// Paints, in order, each of count fills whose rows cover the whole band
// [first, end) onto row, the band's first row.
void paintBandRow(std::uint32_t* row, INT first, INT end, const RectFill* fills, const RowRange* rows,
                  const FillColumns* columns, int count);

// Stores one colour into n consecutive pixels, n at most kShortSpan: a
// bar's row, a run of a glyph's ink. A few overlapping stores rather than a
// loop of n, whose end would be mispredicted from one span to the next.
constexpr std::size_t kShortSpan = 64;
inline void storeShortPixels(std::uint32_t* pixels, std::size_t n, Gdiplus::ARGB color) {
    if (n < 4) {
        if (n == 0) return;
        pixels[0] = color;
        pixels[n / 2] = color;
        pixels[n - 1] = color;
        return;
    }
#ifdef __SSE2__
    const __m128i four = _mm_set1_epi32(static_cast<int>(color));
    for (std::size_t x = 0; x + 4 < n; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + n - 4), four);
#else
    for (std::size_t x = 0; x < n; ++x) pixels[x] = color;
#endif
}

// Longer runs than that.
void storeLongPixels(std::uint32_t* pixels, std::size_t n, Gdiplus::ARGB color);

// Stores one colour into n consecutive pixels.
inline void storePixels(std::uint32_t* pixels, std::size_t n, Gdiplus::ARGB color) {
    if (n <= kShortSpan) {
        storeShortPixels(pixels, n, color);
    } else {
        storeLongPixels(pixels, n, color);
    }
}

}  // namespace standin

#endif
