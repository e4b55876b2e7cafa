// KVRA2createCode: sizes, statuses and pixels of the symbol bitmap.
#include "render_fixture.h"

#include "default_symbol_sizes.h"
#include "installed_fonts.h"

#include <cmath>
#include <limits>
#include <set>

namespace {

class DefaultSymbolBitmap : public RenderTest, public ::testing::WithParamInterface<DefaultSymbolSize> {};

TEST_P(DefaultSymbolBitmap, MatchesTheSettingsInPixels) {
    const DefaultSymbolSize& c = GetParam();
    KVRA2setHumanReadable(c.textLine);
    BitmapPtr bitmap = render(c.dpi);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(bitmap->GetWidth(), static_cast<UINT>(c.width));
    EXPECT_EQ(bitmap->GetHeight(), static_cast<UINT>(c.height));
    EXPECT_EQ(bitmap->GetHorizontalResolution(), c.dpi);
    EXPECT_EQ(bitmap->GetVerticalResolution(), c.dpi);
    EXPECT_EQ(bitmap->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultSymbolBitmap, ::testing::ValuesIn(kDefaultSymbolSizes),
                         [](const auto& test) { return std::string(test.param.name); });

class UnusableResolution : public RenderTest, public ::testing::WithParamInterface<float> {};

TEST_P(UnusableResolution, GivesAnObjectWithAnErrorStatus) {
    BitmapPtr bitmap = render(GetParam());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(bitmap->GetWidth(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableResolution,
                         ::testing::Values(0.0f, -300.0f, std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(), 1e30f));

TEST_F(RenderTest, UnusableSettingsGiveAnObjectWithAnErrorStatus) {
    KVRA2setModuleWidth(std::numeric_limits<float>::infinity());
    BitmapPtr wide = render(300);
    ASSERT_NE(wide, nullptr);
    EXPECT_NE(wide->GetLastStatus(), Gdiplus::Ok);
    KVRA2resetToDefaults();
    KVRA2setMarginY(std::numeric_limits<float>::quiet_NaN());
    BitmapPtr high = render(300);
    ASSERT_NE(high, nullptr);
    EXPECT_NE(high->GetLastStatus(), Gdiplus::Ok);
}

TEST_F(RenderTest, NoSymbolGivesNull) {
    setData("");
    EXPECT_EQ(render(300), nullptr);
    setData("", true);
    EXPECT_EQ(render(300), nullptr);
    setData("()", true);
    EXPECT_EQ(render(300), nullptr);
    setData("~000");
    EXPECT_EQ(render(300), nullptr);
}

TEST_F(RenderTest, LeavesTheSettingsAlone) {
    setData("(01)12345678901231", true);
    BitmapPtr bitmap = render(203);
    EXPECT_STREQ(KVRA2getDataToEncode(), "(01)12345678901231");
    EXPECT_TRUE(KVRA2getGs1());
    EXPECT_EQ(KVRA2getModuleWidth(), 0.5f);
}

// Columns that hold a bar pixel on the middle row of the bars.
std::vector<bool> barColumns(const ArgbPixels& pixels, int row) {
    std::vector<bool> dark(static_cast<size_t>(pixels.width));
    for (int x = 0; x < pixels.width; ++x) dark[x] = pixels.at(x, row) != kWhite;
    return dark;
}

TEST_F(RenderTest, At300DpiOnlyBlackAndWhite) {
    BitmapPtr bitmap = render(300);
    ArgbPixels pixels = pixelsOf(*bitmap);
    std::set<std::uint32_t> colours(pixels.argb.begin(), pixels.argb.end());
    EXPECT_EQ(colours, (std::set<std::uint32_t>{kBlack, kWhite}));
}

TEST_F(RenderTest, Below300DpiBarEdgesAreBlended) {
    KVRA2setHumanReadable(false);
    BitmapPtr bitmap = render(299.9f);
    ArgbPixels pixels = pixelsOf(*bitmap);
    int greys = 0;
    for (std::uint32_t p : pixels.argb) {
        EXPECT_EQ(p >> 24, 0xFFu) << "every pixel is opaque";
        if (p != kBlack && p != kWhite) ++greys;
    }
    EXPECT_GT(greys, 0);
}

// Below 25.4 dpi a pixel is larger than a millimetre: the white ground must
// still cover every pixel, bars or not, and no pixel stays transparent.
class LowResolution : public RenderTest, public ::testing::WithParamInterface<float> {};

TEST_P(LowResolution, EveryPixelIsOpaqueAndUntouchedOnesWhite) {
    BitmapPtr bitmap = render(GetParam());
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    ArgbPixels pixels = pixelsOf(*bitmap);
    const double pixelsPerMm = GetParam() / 25.4;
    // Rows wholly above the bars touch nothing.
    const int rowsAbove = static_cast<int>(5 * pixelsPerMm);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            ASSERT_EQ(pixels.at(x, y) >> 24, 0xFFu) << "pixel " << x << "," << y;
            if (y < rowsAbove) {
                ASSERT_EQ(pixels.at(x, y), kWhite) << "pixel " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, LowResolution, ::testing::Values(1.0f, 5.0f, 10.0f, 20.0f, 25.0f));

TEST_F(RenderTest, BarsSpanFromTheMarginOverEveryModule) {
    const float dpis[] = {96, 203, 300, 600};
    for (float dpi : dpis) {
        KVRA2setHumanReadable(false);
        BitmapPtr bitmap = render(dpi);
        ArgbPixels pixels = pixelsOf(*bitmap);
        double pixelsPerMm = dpi / 25.4;
        std::vector<bool> dark = barColumns(pixels, pixels.height / 2);
        int first = -1, last = -1;
        for (int x = 0; x < pixels.width; ++x) {
            if (!dark[x]) continue;
            if (first < 0) first = x;
            last = x;
        }
        EXPECT_NEAR(first, 5 * pixelsPerMm, 1.0) << dpi;
        EXPECT_NEAR(last + 1, (5 + 123 * 0.5) * pixelsPerMm, 1.0) << dpi;
        // Above and below the bars the margins are white.
        int top = static_cast<int>(5 * pixelsPerMm) - 1;
        int bottom = static_cast<int>(30 * pixelsPerMm) + 1;
        for (int x = 0; x < pixels.width; ++x) {
            EXPECT_EQ(pixels.at(x, top), kWhite);
            EXPECT_EQ(pixels.at(x, bottom), kWhite);
        }
        if (HasFailure()) break;
    }
}

// Dark pixels below the bars of the current settings.
int inkBelowBars(const ArgbPixels& pixels, float dpi) {
    double barsEndMm = KVRA2getMarginY() + KVRA2getModuleHeight();
    int firstRow = static_cast<int>(std::ceil(barsEndMm * dpi / 25.4)) + 1;
    int ink = 0;
    for (int y = firstRow; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) ink += pixels.at(x, y) != kWhite;
    return ink;
}

TEST_F(RenderTest, NothingUnderTheBarsWithoutTheLine) {
    KVRA2setHumanReadable(false);
    KVRA2setMarginY(10);  // room under the bars where a stray line would show
    BitmapPtr bitmap = render(300);
    EXPECT_EQ(inkBelowBars(pixelsOf(*bitmap), 300), 0);
}

TEST_F(RenderTest, TheLineIsDrawnUnderTheBars) {
    BitmapPtr bitmap = render(300);
    ArgbPixels pixels = pixelsOf(*bitmap);
    EXPECT_GT(inkBelowBars(pixels, 300), 100);
    // The line starts at the left margin and ends well inside the bitmap.
    double pixelsPerMm = 300 / 25.4;
    for (int y = static_cast<int>(30 * pixelsPerMm) + 1; y < pixels.height; ++y)
        for (int x = 0; x < static_cast<int>(5 * pixelsPerMm) - 2; ++x) EXPECT_EQ(pixels.at(x, y), kWhite);
}

TEST_F(RenderTest, MissingFamilyFallsBackToGenericSansSerif) {
    if (fontFamilyInstalled("Helvetica")) GTEST_SKIP() << "Helvetica is installed here";
    std::string generic = bestSansSerifFamily();
    ASSERT_FALSE(generic.empty());
    ArgbPixels withHelvetica = pixelsOf(*render(300));
    setFont(generic);
    ArgbPixels withGeneric = pixelsOf(*render(300));
    EXPECT_EQ(withHelvetica.argb, withGeneric.argb);
    EXPECT_GT(inkBelowBars(withHelvetica, 300), 100);
    setFont("No Such Family 4711");
    EXPECT_EQ(pixelsOf(*render(300)).argb, withGeneric.argb);
}

TEST_F(RenderTest, InstalledFamilyIsUsed) {
    if (!fontFamilyInstalled("DejaVu Serif") || !fontFamilyInstalled("DejaVu Sans"))
        GTEST_SKIP() << "needs DejaVu fonts";
    setFont("DejaVu Serif");
    ArgbPixels serif = pixelsOf(*render(300));
    setFont("DejaVu Sans");
    ArgbPixels sans = pixelsOf(*render(300));
    EXPECT_NE(serif.argb, sans.argb);
}

TEST_F(RenderTest, SizeTheFontRefusesGivesBarsWithoutText) {
    const float sizes[] = {0.0f, -12.0f};
    for (float size : sizes) {
        KVRA2setHumanReadableSize(size);
        KVRA2setMarginY(10);
        BitmapPtr bitmap = render(300);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
        ArgbPixels pixels = pixelsOf(*bitmap);
        EXPECT_EQ(inkBelowBars(pixels, 300), 0) << size;
        EXPECT_NE(pixels.at(static_cast<int>(5.2 * 300 / 25.4), pixels.height / 2), kWhite) << "bars drawn";
    }
}

TEST_F(RenderTest, TextIsDrawnAsStored) {
    // Escapes and parentheses are shown as typed: more ink than the
    // expanded text would have.
    setData("AB~065~066");
    int escaped = inkBelowBars(pixelsOf(*render(300)), 300);
    setData("ABAB");
    int plain = inkBelowBars(pixelsOf(*render(300)), 300);
    EXPECT_GT(escaped, plain);
}

}  // namespace
