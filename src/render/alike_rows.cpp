#include "render/alike_rows.h"

#include <algorithm>
#include <cmath>

namespace kvra2 {

namespace {

constexpr double kPointsPerInch = 72.0;
// The platform's own millimetres to pixels, in double precision.
constexpr double kPlatformMillimetresPerInch = 25.4;

// The platform's rounding of a fill's edge to rows: a row is filled when
// its centre lies inside the fill, or, blended, touched by it; a blended
// fill covers whole the rows from its top's ceiling to its bottom's floor.
int clamped(double row, int height) { return static_cast<int>(std::min<double>(std::max(row, 0.0), height)); }
int firstCentreFrom(double edge, int height) { return clamped(std::ceil(edge - 0.5), height); }

void add(AlikeRows& rows, int first, int end) {
    if (end - first > 1) rows.spans[rows.count++] = RowSpan{first, end};
}

}  // namespace

AlikeRows AlikeRows::upsideDown(int height) const {
    AlikeRows turned;
    for (int i = count - 1; i >= 0; --i) turned.spans[turned.count++] = {height - spans[i].end, height - spans[i].first};
    return turned;
}

AlikeRows alikeRowsOf(const SymbolDescription& symbol, float dpi, const RasterOptions& options, int height) {
    AlikeRows rows;
    if (!symbol.modules || height <= 0) return rows;
    // As the bitmap's fills are placed: single-precision millimetres, then
    // pixels in double precision.
    const double pixelsPerMm = static_cast<double>(dpi) / kPlatformMillimetresPerInch;
    const double marginY = symbol.geometry.marginY;
    const double top = marginY * pixelsPerMm;
    const double bottom = (marginY + static_cast<double>(symbol.geometry.barHeight)) * pixelsPerMm;
    const bool blended = textAntiAliased(options, dpi);
    const int touchedFirst = blended ? clamped(std::floor(top), height) : firstCentreFrom(top, height);
    const int wholeFirst = blended ? clamped(std::ceil(top), height) : touchedFirst;
    const int wholeEnd = blended ? clamped(std::floor(bottom), height) : firstCentreFrom(bottom, height);
    const int touchedEnd = blended ? clamped(std::ceil(bottom), height) : wholeEnd;
    // Glyphs may reach above the line's top, never by a whole em.
    int untouchedByText = height;
    const TextPlacement& line = symbol.textLine;
    if (line.shown) {
        const double em = std::ceil(static_cast<double>(line.emSize) * dpi / kPointsPerInch);
        untouchedByText = clamped(std::floor(static_cast<double>(line.originY) * pixelsPerMm) - em - 1, height);
    }
    auto end = [untouchedByText](int row) { return std::min(row, untouchedByText); };
    add(rows, 0, end(touchedFirst));
    add(rows, wholeFirst, end(wholeEnd));
    add(rows, touchedEnd, end(height));
    return rows;
}

}  // namespace kvra2
