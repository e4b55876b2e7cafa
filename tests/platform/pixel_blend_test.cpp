// The integer blends glyphs and anti-aliased fills are drawn with must give
// exactly what the general blend gives for the same coverage.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "pixel_blend.h"

namespace {

TEST(PixelBlend, OpaqueIntegerBlendEqualsTheGeneralOne) {
    long differing = 0;
    for (std::uint32_t coverage = 0; coverage <= 255; ++coverage) {
        for (std::uint32_t source = 0; source < 256; ++source) {
            for (std::uint32_t destination = 0; destination < 256; ++destination) {
                // Each channel different, so that channels cannot mix up.
                std::uint32_t s = 0xFF000000u | source << 16 | (255 - source) << 8 | (source ^ 0x5A);
                std::uint32_t d = 0xFF000000u | destination << 16 | (destination ^ 0xA5) << 8 | (255 - destination);
                if (standin::blendOpaqueOver(d, s, coverage) != standin::blendOver(d, s, coverage / 255.0)) ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// Coverages of every kind: halves, quarters and other k / 512 (whose
// blends often fall exactly on a half), random ones, and ones a hair from
// 0, 1 and one half.
std::vector<double> coveragesToTry() {
    std::vector<double> coverages;
    for (int k = 0; k <= 512; ++k) coverages.push_back(k / 512.0);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200; ++i) coverages.push_back(unit(random));
    for (double c :
         {1e-12, 1e-9, 1.0 - 1e-12, 1.0 - 1e-9, 0.5 - 1e-12, 0.5 + 1e-12, 0.5 - 1e-9, 0.5 + 1e-9, -0.25, 1.5})
        coverages.push_back(c);
    return coverages;
}

// Channels unlike each other, and greys (worked out as one channel).
TEST(PixelBlend, OpaqueWeightedBlendEqualsTheGeneralOne) {
    long differing = 0;
    for (bool greys : {false, true}) {
        for (double coverage : coveragesToTry()) {
            const std::uint64_t weight = standin::coverageWeight(coverage);
            for (std::uint32_t source = 0; source < 256; ++source) {
                for (std::uint32_t destination = 0; destination < 256; ++destination) {
                    std::uint32_t s = 0xFF000000u | source << 16 | (255 - source) << 8 | (source ^ 0x5A);
                    std::uint32_t d = 0xFF000000u | destination << 16 | (destination ^ 0xA5) << 8 | (255 - destination);
                    if (greys) {
                        s = 0xFF000000u | source * 0x010101u;
                        d = 0xFF000000u | destination * 0x010101u;
                    }
                    if (standin::blendOpaqueWeighted(d, s, coverage, weight) != standin::blendOver(d, s, coverage))
                        ++differing;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(PixelBlend, CoverageWeightIsExactForBinaryFractions) {
    EXPECT_EQ(standin::coverageWeight(0.0), 0u);
    EXPECT_EQ(standin::coverageWeight(-1.0), 0u);
    EXPECT_EQ(standin::coverageWeight(0.5), standin::kFullWeight / 2);
    EXPECT_EQ(standin::coverageWeight(0.25), standin::kFullWeight / 4);
    EXPECT_EQ(standin::coverageWeight(1.0), standin::kFullWeight);
    EXPECT_EQ(standin::coverageWeight(2.0), standin::kFullWeight);
}

// Inking a bilevel row in blocks gives what inking pixel by pixel gives, at
// every length and offset around a block's size, with runs of ink and gaps.
TEST(PixelBlend, InkingABilevelRowChangesExactlyTheCoveredPixels) {
    std::mt19937 random(7);
    for (std::size_t count = 0; count <= 70; ++count) {
        for (int pattern = 0; pattern < 8; ++pattern) {
            std::vector<std::uint8_t> coverage(count);
            for (std::uint8_t& covered : coverage) {
                // Patterns 0 and 1: none and all; the others random, densest last.
                covered = pattern == 1 || (pattern > 1 && static_cast<int>(random() % 8) < pattern) ? 255 : 0;
            }
            std::vector<std::uint32_t> pixels(count + 2);
            for (std::uint32_t& pixel : pixels) pixel = static_cast<std::uint32_t>(random());
            std::vector<std::uint32_t> expected = pixels;
            for (std::size_t x = 0; x < count; ++x) {
                if (coverage[x] != 0) expected[x + 1] = 0xFF102030u;
            }
            standin::inkCoveredPixels(pixels.data() + 1, coverage.data(), count, 0xFF102030u);
            ASSERT_EQ(pixels, expected) << count << " pixels, pattern " << pattern;
        }
    }
}

// Blending a glyph row in blocks gives what blending pixel by pixel gives,
// with translucent pixels among opaque ones and every kind of coverage.
TEST(PixelBlend, BlendingAGlyphRowEqualsBlendingEachPixel) {
    std::mt19937 random(11);
    const std::uint32_t colour = 0xFF204060u;
    for (std::size_t count = 0; count <= 40; ++count) {
        for (int pattern = 0; pattern < 6; ++pattern) {
            std::vector<std::uint8_t> coverage(count);
            std::vector<std::uint32_t> pixels(count + 2);
            for (std::uint8_t& covered : coverage) {
                const unsigned kind = random() % 4;
                covered = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(random());
                if (pattern == 0) covered = 0;
            }
            for (std::uint32_t& pixel : pixels) {
                pixel = static_cast<std::uint32_t>(random());
                // Mostly opaque, as a label's ground is; pattern 5 all translucent.
                if (pattern != 5 && random() % 8 != 0) pixel |= 0xFF000000u;
            }
            std::vector<std::uint32_t> expected = pixels;
            for (std::size_t x = 0; x < count; ++x) {
                std::uint32_t& pixel = expected[x + 1];
                const std::uint32_t covered = coverage[x];
                if (covered == 255) {
                    pixel = colour;
                } else if (covered != 0) {
                    pixel = standin::isOpaque(pixel) ? standin::blendOpaqueOver(pixel, colour, covered)
                                                     : standin::blendOver(pixel, colour, covered / 255.0);
                }
            }
            standin::blendCoveredPixels(pixels.data() + 1, coverage.data(), count, colour);
            ASSERT_EQ(pixels, expected) << count << " pixels, pattern " << pattern;
        }
    }
}

}  // namespace
