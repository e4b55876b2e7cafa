#include "glyph_coverage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace standin {
namespace {

// Whether every coverage is 0 or 255: a fixed group at a time, with no exit
// inside the group, so that the compiler checks a group at once.
bool isBilevel(const std::vector<std::uint8_t>& coverage) {
    constexpr std::size_t kGroup = 32;
    const std::uint8_t* bytes = coverage.data();
    const std::size_t size = coverage.size();
    std::size_t i = 0;
    for (; i + kGroup <= size; i += kGroup) {
        const std::uint8_t* group = bytes + i;
        unsigned grey = 0;
        for (std::size_t k = 0; k < kGroup; ++k) grey |= static_cast<unsigned>(group[k] != 0) & (group[k] != 255);
        if (grey != 0) return false;
    }
    for (; i < size; ++i) {
        if (bytes[i] != 0 && bytes[i] != 255) return false;
    }
    return true;
}

// The first column from column on, below end, whose coverage is not alike:
// eight columns at a time while they all are, which a row of blank or of
// solid ink mostly is.
unsigned firstUnlike(const std::uint8_t* line, unsigned column, unsigned end, std::uint8_t alike) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const std::uint64_t eightAlike = alike * 0x0101010101010101ULL;
    for (; column + 8 <= end; column += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, line + column, sizeof eight);
        // The lowest differing byte is the first in memory.
        if (eight != eightAlike) return column + static_cast<unsigned>(__builtin_ctzll(eight ^ eightAlike)) / 8;
    }
#endif
    while (column < end && line[column] == alike) ++column;
    return column;
}

// One past the row's last column with any coverage; 0 for a blank row.
unsigned inkedEnd(const std::uint8_t* line, unsigned width) {
    while (width > 0 && line[width - 1] == 0) --width;
    return width;
}

}  // namespace

void describeCoverage(CachedGlyph& glyph) {
    glyph.bilevel = isBilevel(glyph.coverage);
    glyph.inkedWidth = 0;
    glyph.inkRuns.clear();
    // Runs are drawn only for bilevel glyphs, whose columns fit their fields.
    const bool runsFit = glyph.bilevel && glyph.rows > 0 && glyph.width < UINT16_MAX;
    for (unsigned row = 0; row < glyph.rows; ++row) {
        const std::uint8_t* line = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
        glyph.inkedWidth = std::max(glyph.inkedWidth, inkedEnd(line, glyph.width));
        if (!runsFit) continue;
        const std::size_t countAt = glyph.inkRuns.size();
        glyph.inkRuns.push_back(0);
        // In a bilevel row, ink ends where coverage is not 255: at a 0.
        for (unsigned first = firstUnlike(line, 0, glyph.width, 0); first < glyph.width;) {
            const unsigned end = firstUnlike(line, first, glyph.width, 255);
            ++glyph.inkRuns[countAt];
            glyph.inkRuns.push_back(static_cast<std::uint16_t>(first));
            glyph.inkRuns.push_back(static_cast<std::uint16_t>(end));
            first = firstUnlike(line, end, glyph.width, 0);
        }
    }
    glyph.inkRuns.shrink_to_fit();
}

const std::uint16_t* skipRow(const std::uint16_t* runs) { return runs + 1 + 2 * static_cast<std::ptrdiff_t>(*runs); }

}  // namespace standin
