// Text at ever new sizes: the platform keeps rendered glyphs for a few
// sizes only, so a host that walks through hundreds of sizes (a label
// designer's zoom, a user's slider) does not grow its heap without end.
#include "heap_in_use.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class GlyphMemory : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    }

    // One bitmap for every size, so that only the glyphs differ.
    void drawAtSize(Gdiplus::Graphics& graphics, float points) {
        Gdiplus::Font font(Gdiplus::FontFamily::GenericSansSerif(), points, Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPoint);
        ASSERT_EQ(font.GetLastStatus(), Gdiplus::Ok);
        Gdiplus::RectF layout(0, 0, 0, 0);
        ASSERT_EQ(graphics.DrawString(kText, -1, &font, layout, nullptr, &black), Gdiplus::Ok);
    }

    static constexpr const WCHAR* kText = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 abcdefghijklmnopqrstuvwxyz";
    Gdiplus::SolidBrush black{Gdiplus::Color(0xFF000000)};
};

TEST_F(GlyphMemory, NewTextSizesDoNotGrowTheHeap) {
    Gdiplus::Bitmap bitmap(400, 100, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    // The largest sizes first, well past the number of sizes kept; then
    // smaller ones, each of which replaces a larger one.
    auto size = [](int i) { return 27.0f - 0.05f * static_cast<float>(i); };
    for (int i = 0; i < 60; ++i) drawAtSize(graphics, size(i));
    std::size_t warm = heapInUse();
    for (int i = 60; i < 300; ++i) drawAtSize(graphics, size(i));
    std::size_t after = heapInUse();
    // 240 more sizes of 60 glyphs each would hold megabytes; a bounded cache
    // holds no more than it did.
    EXPECT_LT(after, warm + 64 * 1024) << "heap grew from " << warm << " to " << after << " bytes";
}

}  // namespace
