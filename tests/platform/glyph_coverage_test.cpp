// A glyph's runs of ink against the coverage they come from: inking a row's
// runs within any columns sets exactly the pixels the coverage covers there,
// wherever the glyph lies on the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "glyph_coverage.h"
#include "pixel_blend.h"

namespace {

constexpr std::uint32_t kGround = 0xFF112233u;
constexpr std::uint32_t kInk = 0xFF000000u;

standin::CachedGlyph randomGlyph(std::mt19937& random, bool grey) {
    standin::CachedGlyph glyph;
    glyph.width = static_cast<unsigned>(random() % 72);
    glyph.rows = static_cast<unsigned>(1 + random() % 6);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    // Runs of ink and of nothing, as glyph rows have them: short in some
    // glyphs, longer than eight columns in others.
    const unsigned meanRun = 2 + static_cast<unsigned>(random() % 15);
    bool inked = false;
    for (std::uint8_t& covered : glyph.coverage) {
        if (random() % meanRun == 0) inked = !inked;
        covered = inked ? 255 : 0;
    }
    if (grey && !glyph.coverage.empty()) glyph.coverage[random() % glyph.coverage.size()] = 128;
    return glyph;
}

unsigned inkedWidthOf(const standin::CachedGlyph& glyph) {
    unsigned inkedWidth = 0;
    for (unsigned row = 0; row < glyph.rows; ++row) {
        for (unsigned column = 0; column < glyph.width; ++column) {
            if (glyph.coverage[row * glyph.width + column] != 0) inkedWidth = std::max(inkedWidth, column + 1);
        }
    }
    return inkedWidth;
}

TEST(GlyphCoverage, RunsInkExactlyTheCoveredColumns) {
    std::mt19937 random(20261223);
    for (int trial = 0; trial < 300; ++trial) {
        standin::CachedGlyph glyph = randomGlyph(random, false);
        standin::describeCoverage(glyph);
        ASSERT_TRUE(glyph.bilevel);
        EXPECT_EQ(glyph.inkedWidth, inkedWidthOf(glyph));
        ASSERT_FALSE(glyph.inkRuns.empty());
        for (std::int64_t left : {-3, 0, 5}) {
            const auto width = static_cast<std::int64_t>(glyph.width);
            for (std::int64_t first = std::max<std::int64_t>(0, -left); first <= width; ++first) {
                for (std::int64_t end = first; end <= width; ++end) {
                    const std::uint16_t* runs = glyph.inkRuns.data();
                    for (unsigned row = 0; row < glyph.rows; ++row) {
                        std::vector<std::uint32_t> expected(glyph.width + 8, kGround);
                        std::vector<std::uint32_t> actual = expected;
                        standin::inkCoveredPixels(expected.data() + left + first,
                                                  glyph.coverage.data() + row * glyph.width + first,
                                                  static_cast<std::size_t>(end - first), kInk);
                        runs = standin::inkRow(runs, actual.data(), left, first, end, kInk);
                        ASSERT_EQ(actual, expected) << "trial " << trial << " row " << row << " columns " << first
                                                    << "-" << end << " left " << left;
                    }
                    EXPECT_EQ(runs, glyph.inkRuns.data() + glyph.inkRuns.size());
                }
            }
        }
        const std::uint16_t* skipped = glyph.inkRuns.data();
        for (unsigned row = 0; row < glyph.rows; ++row) skipped = standin::skipRow(skipped);
        EXPECT_EQ(skipped, glyph.inkRuns.data() + glyph.inkRuns.size());
    }
}

TEST(GlyphCoverage, AGreyPixelMeansNoRuns) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 50; ++trial) {
        standin::CachedGlyph glyph = randomGlyph(random, true);
        standin::describeCoverage(glyph);
        EXPECT_EQ(glyph.bilevel, glyph.coverage.empty());
        EXPECT_EQ(glyph.inkedWidth, inkedWidthOf(glyph));
        if (!glyph.coverage.empty()) {
            EXPECT_TRUE(glyph.inkRuns.empty());
        }
    }
}

}  // namespace
