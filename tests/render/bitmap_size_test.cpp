// Bitmap sizes from the settings and the resolution.
#include "render/symbol_geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr SymbolLayout kDefaultLayout{0.5f, 25.0f, 5.0f, 5.0f, true, 12.0f};

SymbolLayout withoutText() {
    SymbolLayout layout = kDefaultLayout;
    layout.humanReadable = false;
    return layout;
}

struct SizeCase {
    const char* name;
    SymbolLayout layout;
    float dpi;
    int widthPx;
    int heightPx;
};

const SizeCase kSizeCases[] = {
    {"Default96", kDefaultLayout, 96, 270, 148},
    {"Default300", kDefaultLayout, 300, 844, 463},
    {"Default600", kDefaultLayout, 600, 1688, 926},
    {"NoText300", withoutText(), 300, 844, 413},
    {"ZeroDpi", kDefaultLayout, 0, 0, 0},
    {"NegativeDpi", kDefaultLayout, -300, -844, -463},
    {"NaNDpi", kDefaultLayout, std::numeric_limits<float>::quiet_NaN(), 0, 0},
    {"InfiniteDpi", kDefaultLayout, std::numeric_limits<float>::infinity(), 0, 0},
    {"HugeDpi", kDefaultLayout, 1e30f, 0, 0},
};

class BitmapSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BitmapSizeTest, TruncatesThePixelSizes) {
    const SizeCase& c = GetParam();
    BitmapSize size = bitmapSizeFor(123, c.layout, c.dpi);
    EXPECT_EQ(size.widthPx, c.widthPx);
    EXPECT_EQ(size.heightPx, c.heightPx);
}

INSTANTIATE_TEST_SUITE_P(Cases, BitmapSizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapSize, MillimetresOfTheDefaultSymbol) {
    BitmapSize size = bitmapSizeFor(123, kDefaultLayout, 300);
    EXPECT_EQ(size.textBandHeight, 4.2333336f);
    EXPECT_EQ(size.widthMm, 71.5f);
    EXPECT_EQ(size.heightMm, 39.233334f);
    EXPECT_DOUBLE_EQ(size.pixelsPerMm, 300 / 25.399999618530273);
    EXPECT_EQ(bitmapSizeFor(123, withoutText(), 300).heightMm, 35.0f);
}

TEST(BitmapSize, NonFiniteSettingsGiveNoPixels) {
    SymbolLayout layout = kDefaultLayout;
    layout.moduleWidth = std::numeric_limits<float>::infinity();
    EXPECT_EQ(bitmapSizeFor(123, layout, 300).widthPx, 0);
    layout = kDefaultLayout;
    layout.marginY = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(bitmapSizeFor(123, layout, 300).heightPx, 0);
    layout = kDefaultLayout;
    layout.humanReadableSize = 1e38f;
    EXPECT_EQ(bitmapSizeFor(123, layout, 300).heightPx, 0);
}

}  // namespace
