#include "glyph_coverage.h"

#include <algorithm>
#include <cstddef>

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

const std::uint16_t* skipRow(const std::uint16_t* runs) { return runs + 1 + 2 * static_cast<std::ptrdiff_t>(*runs); }

}  // namespace standin
