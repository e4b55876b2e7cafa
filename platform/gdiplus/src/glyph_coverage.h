// What a glyph's coverage says, worked out once when the glyph is rendered
// or read back: how far its ink reaches, whether it is bilevel, and a
// bilevel glyph's runs of ink, which are then stored outright rather than
// looked up pixel by pixel.
#ifndef KVRA2_PLATFORM_GLYPH_COVERAGE_H
#define KVRA2_PLATFORM_GLYPH_COVERAGE_H

#include <algorithm>
#include <cstdint>

#include "glyph_cache.h"
#include "rect_fill.h"

namespace standin {

// Sets inkedWidth, bilevel and inkRuns from width, rows and coverage.
void describeCoverage(CachedGlyph& glyph);

// Sets the pixels of one row's runs that lie in columns [firstColumn,
// endColumn) of the glyph, pixels[left + column] for each; returns the
// runs of the next row. Inline: it is called for every row of the text.
inline const std::uint16_t* inkRow(const std::uint16_t* runs, std::uint32_t* pixels, std::int64_t left,
                                   std::int64_t firstColumn, std::int64_t endColumn, std::uint32_t color) {
    const std::uint16_t count = *runs++;
    for (std::uint16_t i = 0; i < count; ++i, runs += 2) {
        const std::int64_t first = left + std::max<std::int64_t>(runs[0], firstColumn);
        const std::int64_t end = left + std::min<std::int64_t>(runs[1], endColumn);
        if (first < end) storePixels(pixels + first, static_cast<std::size_t>(end - first), color);
    }
    return runs;
}

// The runs of the next row, this one's left undrawn.
const std::uint16_t* skipRow(const std::uint16_t* runs);

}  // namespace standin

#endif
