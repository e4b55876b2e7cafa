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
    if (end - first > 1 && rows.count < AlikeRows::kMostSpans) rows.spans[rows.count++] = RowSpan{first, end};
}

}  // namespace

AlikeRows AlikeRows::upsideDown(int height) const {
    AlikeRows turned;
    for (int i = count - 1; i >= 0; --i)
        turned.spans[turned.count++] = {height - spans[i].end, height - spans[i].first};
    return turned;
}

AlikeRows alikeRowsOf(const SymbolDescription& symbol, float dpi, const RasterOptions& options, int height,
                      const RowSpan* textInk) {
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
    RowSpan text{height, height};
    const TextPlacement& line = symbol.textLine;
    if (textInk != nullptr) {
        // A row more each side than the measure, for blended edges.
        text = RowSpan{std::max(textInk->first - 1, 0), std::min(textInk->end + 1, height)};
    } else if (line.shown) {
        // Glyphs reach above the line's top, and below its band, by less
        // than an em.
        const double em = std::ceil(static_cast<double>(line.emSize) * dpi / kPointsPerInch);
        const double lineTop = std::floor(static_cast<double>(line.originY) * pixelsPerMm);
        text = RowSpan{clamped(lineTop - em - 1, height), clamped(lineTop + 2 * em + 1, height)};
    }
    // Spans cut short by the text's rows, or left out when within them.
    auto addOutsideText = [&](int first, int end) {
        if (end <= text.first || first >= text.end) {
            add(rows, first, end);
        } else {
            add(rows, first, text.first);
            add(rows, text.end, end);
        }
    };
    addOutsideText(0, touchedFirst);
    addOutsideText(wholeFirst, wholeEnd);
    addOutsideText(touchedEnd, height);
    return rows;
}

}  // namespace kvra2
