#include "glyph_coverage.h"

#include <algorithm>
#include <cstddef>

#include "rect_fill.h"

namespace standin {

void describeCoverage(CachedGlyph& glyph) {
    glyph.inkedWidth = 0;
    glyph.bilevel = true;
    for (std::uint8_t covered : glyph.coverage) {
        if (covered != 0 && covered != 255) glyph.bilevel = false;
    }
    glyph.inkRuns.clear();
    // Runs are drawn only for bilevel glyphs, whose columns fit their fields.
    const bool runsFit = glyph.bilevel && glyph.rows > 0 && glyph.width < UINT16_MAX;
    for (unsigned row = 0; row < glyph.rows; ++row) {
        const std::uint8_t* line = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
        const std::size_t countAt = glyph.inkRuns.size();
        if (runsFit) glyph.inkRuns.push_back(0);
        for (unsigned column = 0; column < glyph.width;) {
            if (line[column] == 0) {
                ++column;
                continue;
            }
            const unsigned first = column;
            while (column < glyph.width && line[column] != 0) ++column;
            glyph.inkedWidth = std::max(glyph.inkedWidth, column);
            if (!runsFit) continue;
            ++glyph.inkRuns[countAt];
            glyph.inkRuns.push_back(static_cast<std::uint16_t>(first));
            glyph.inkRuns.push_back(static_cast<std::uint16_t>(column));
        }
    }
    glyph.inkRuns.shrink_to_fit();
}

const std::uint16_t* inkRow(const std::uint16_t* runs, std::uint32_t* pixels, std::int64_t left,
                            std::int64_t firstColumn, std::int64_t endColumn, std::uint32_t color) {
    const std::uint16_t count = *runs++;
    for (std::uint16_t i = 0; i < count; ++i, runs += 2) {
        const std::int64_t first = left + std::max<std::int64_t>(runs[0], firstColumn);
        const std::int64_t end = left + std::min<std::int64_t>(runs[1], endColumn);
        if (first < end) storePixels(pixels + first, static_cast<std::size_t>(end - first), color);
    }
    return runs;
}

const std::uint16_t* skipRow(const std::uint16_t* runs) { return runs + 1 + 2 * static_cast<std::ptrdiff_t>(*runs); }

}  // namespace standin
