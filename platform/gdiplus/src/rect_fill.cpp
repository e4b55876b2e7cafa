#include "rect_fill.h"

#include <algorithm>
#include <cstring>

#include "pixel_blend.h"

namespace standin {
namespace {

// Overlap of the unit interval [pixel, pixel + 1) with [low, high).
double overlap(INT pixel, double low, double high) {
    return std::max(0.0, std::min(pixel + 1.0, high) - std::max(static_cast<double>(pixel), low));
}

// floor(edge) and ceil(edge) clamped to [0, limit], for an edge that is not
// NaN (fills never are). Inside the range a truncation is the floor, which
// spares the rounding sequence floor and ceil compile to without SSE4.1.
INT clampedFloor(double edge, INT limit) {
    if (!(edge > 0.0)) return 0;
    if (edge >= limit) return limit;
    return static_cast<INT>(edge);
}
INT clampedCeil(double edge, INT limit) {
    if (!(edge > 0.0)) return 0;
    if (edge >= limit) return limit;
    INT whole = static_cast<INT>(edge);
    return whole < edge ? whole + 1 : whole;
}

// First pixel index whose centre lies at or beyond edge, clamped to [0, limit].
INT firstCentreFrom(double edge, INT limit) { return clampedCeil(edge - 0.5, limit); }

// Fully covered pixels of a span: an opaque brush replaces them outright
// (a bar's few pixels in place, see storePixels).
[[gnu::always_inline]] inline void paintSpan(std::uint32_t* row, INT x0, INT x1, Gdiplus::ARGB color) {
    if (x1 <= x0) return;
    if (isOpaque(color)) {
        storePixels(row + x0, static_cast<std::size_t>(x1 - x0), color);
        return;
    }
    for (INT x = x0; x < x1; ++x) row[x] = blendOver(row[x], color, 1.0);
}

// One pixel under a coverage: in integers when the brush and the pixel are
// both opaque (all a label holds), to the same bytes as blendOver.
[[gnu::always_inline]] inline std::uint32_t blendCovered(std::uint32_t pixel, Gdiplus::ARGB color, double coverage) {
    if (isOpaque(color) && isOpaque(pixel))
        return blendOpaqueWeighted(pixel, color, coverage, coverageWeight(coverage));
    return blendOver(pixel, color, coverage);
}

// The last blend of a run of alike pixels under one coverage: the inside of
// a partly covered row is mostly the same pixels under the same coverage
// from one fill to the next.
struct SpanBlend {
    Gdiplus::ARGB color = 0;
    double coverage = -1.0;  // none yet
    std::uint32_t before = 0;
    std::uint32_t after = 0;
};

// Pixels under one coverage alike (the inside of a partly covered row): the
// weight is worked out once, and a run of alike pixels is blended once.
[[gnu::always_inline]] inline void blendSpanCovered(std::uint32_t* row, INT x0, INT x1, Gdiplus::ARGB color,
                                                    double coverage, SpanBlend& last) {
    if (x1 <= x0) return;
    if (!isOpaque(color)) {
        for (INT x = x0; x < x1; ++x) row[x] = blendOver(row[x], color, coverage);
        return;
    }
    if (last.color != color || last.coverage != coverage) {
        last = SpanBlend{color, coverage, ~row[x0], 0};  // before differs from the first pixel
    }
    std::uint64_t weight = 0;
    bool weighed = false;
    for (INT x = x0; x < x1; ++x) {
        if (row[x] != last.before) {
            last.before = row[x];
            if (!weighed) {
                weight = coverageWeight(coverage);
                weighed = true;
            }
            last.after = isOpaque(last.before) ? blendOpaqueWeighted(last.before, color, coverage, weight)
                                               : blendOver(last.before, color, coverage);
        }
        row[x] = last.after;
    }
}

[[gnu::always_inline]] inline void paintCoverage(std::uint32_t* row, INT y, const RectFill& fill,
                                                 const FillColumns& columns, SpanBlend& last) {
    const double rowCoverage = overlap(y, fill.top, fill.bottom);
    if (columns.innerFirst > columns.first)
        row[columns.first] = blendCovered(row[columns.first], fill.color, rowCoverage * columns.leftCoverage);
    if (rowCoverage < 1.0)
        blendSpanCovered(row, columns.innerFirst, columns.innerEnd, fill.color, rowCoverage, last);
    else
        paintSpan(row, columns.innerFirst, columns.innerEnd, fill.color);
    if (columns.end > columns.innerEnd)
        row[columns.innerEnd] = blendCovered(row[columns.innerEnd], fill.color, rowCoverage * columns.rightCoverage);
}

[[gnu::always_inline]] inline void paintFillRow(std::uint32_t* row, INT y, const RectFill& fill,
                                                const FillColumns& columns, SpanBlend& last) {
    if (fill.antiAliased) {
        paintCoverage(row, y, fill, columns, last);
    } else {
        paintSpan(row, columns.innerFirst, columns.innerEnd, fill.color);
    }
}

}  // namespace

RowRange rowsTouched(const RectFill& fill, INT height) {
    if (fill.antiAliased) return {clampedFloor(fill.top, height), clampedCeil(fill.bottom, height)};
    return {firstCentreFrom(fill.top, height), firstCentreFrom(fill.bottom, height)};
}

int rowBoundaries(const RectFill& fill, INT height, INT* boundaries) {
    RowRange rows = rowsTouched(fill, height);
    boundaries[0] = rows.first;
    boundaries[1] = rows.end;
    if (!fill.antiAliased) return 2;
    // Partly covered top and bottom rows are painted unlike the others.
    boundaries[2] = clampedCeil(fill.top, height);
    boundaries[3] = clampedFloor(fill.bottom, height);
    return 4;
}

bool replacesAll(const RectFill& fill, INT width, INT height) {
    if (!isOpaque(fill.color)) return false;
    if (fill.antiAliased) return fill.left <= 0 && fill.top <= 0 && fill.right >= width && fill.bottom >= height;
    return firstCentreFrom(fill.left, width) == 0 && firstCentreFrom(fill.top, height) == 0 &&
           firstCentreFrom(fill.right, width) == width && firstCentreFrom(fill.bottom, height) == height;
}

FillColumns columnsOf(const RectFill& fill, INT width) {
    if (!fill.antiAliased) {
        INT first = firstCentreFrom(fill.left, width), end = firstCentreFrom(fill.right, width);
        return {first, first, std::max(first, end), std::max(first, end), 0.0, 0.0};
    }
    // Each edge's ceiling from its floor: one rounding an edge, not two.
    const auto ceilingFrom = [width](INT floor, double edge) { return std::min(floor + (floor < edge), width); };
    const INT leftFloor = clampedFloor(fill.left, width);
    const INT rightFloor = clampedFloor(fill.right, width);
    FillColumns columns{};
    columns.first = leftFloor;
    columns.end = ceilingFrom(rightFloor, fill.right);
    columns.innerFirst = std::min(ceilingFrom(leftFloor, fill.left), columns.end);
    columns.innerEnd = std::max(rightFloor, columns.innerFirst);
    // Each edge is one column at most; a fill within one column is all left edge.
    if (columns.innerFirst > columns.first) columns.leftCoverage = overlap(columns.first, fill.left, fill.right);
    if (columns.end > columns.innerEnd) columns.rightCoverage = overlap(columns.innerEnd, fill.left, fill.right);
    return columns;
}

void paintRow(std::uint32_t* row, INT y, const RectFill& fill, const FillColumns& columns) {
    SpanBlend last;
    paintFillRow(row, y, fill, columns, last);
}

// The pixel and span helpers above are forced inline: left to itself the
// compiler calls them for every fill and row (measured: a tenth of a small
// label's render).
void paintBandRow(std::uint32_t* row, INT first, INT end, const RectFill* fills, const RowRange* rows,
                  const FillColumns* columns, int count) {
    SpanBlend last;
    for (int i = 0; i < count; ++i) {
        if (coversBand(rows[i], first, end)) paintFillRow(row, first, fills[i], columns[i], last);
    }
}

// Long spans by memset when the four bytes are alike, or by copying ever
// longer runs of themselves.
void storeLongPixels(std::uint32_t* pixels, std::size_t n, Gdiplus::ARGB color) {
    const unsigned char byte = static_cast<unsigned char>(color);
    if (color == byte * 0x01010101u) {
        std::memset(pixels, byte, n * sizeof *pixels);
        return;
    }
    const std::size_t head = std::min(n, kShortSpan);
    storeShortPixels(pixels, head, color);
    for (std::size_t done = head; done < n;) {
        std::size_t chunk = std::min(done, n - done);
        std::memcpy(pixels + done, pixels, chunk * sizeof *pixels);
        done += chunk;
    }
}

}  // namespace standin
