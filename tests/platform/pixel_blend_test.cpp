// The integer blend glyphs are drawn with must give exactly what the
// general blend gives for the same coverage.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
