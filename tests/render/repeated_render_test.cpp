// The platform keeps rendered glyphs, converters and object memory from
// one render to the next; a render must come out the same whatever was
// rendered before it.
#include "render_fixture.h"

namespace {

std::vector<std::uint32_t> renderedPixels(float dpi) {
    BitmapPtr bitmap(KVRA2createCode(dpi));
    EXPECT_NE(bitmap, nullptr);
    if (bitmap == nullptr) return {};
    return pixelsOf(*bitmap).argb;
}

TEST_F(RenderTest, SameSettingsSamePixelsWhateverCameBetween) {
    for (float dpi : {96.0f, 203.0f, 300.0f}) {
        SCOPED_TRACE(dpi);
        setData("Lot 42 ~013 Wg");
        std::vector<std::uint32_t> first = renderedPixels(dpi);
        // More sizes, modes and texts than the platform keeps glyphs for.
        for (int size = 5; size < 30; ++size) {
            KVRA2setHumanReadableSize(static_cast<float>(size));
            setData("Other " + std::to_string(size) + " text {}|", size % 2 == 0);
            renderedPixels(size % 3 == 0 ? 150.0f : 600.0f);
        }
        KVRA2resetToDefaults();
        setData("Lot 42 ~013 Wg");
        EXPECT_EQ(renderedPixels(dpi), first);
    }
}

}  // namespace
