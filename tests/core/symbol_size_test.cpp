// The described symbol's sizes in millimetres, and in pixels at a resolution.
#include "core/kvra2_core.h"
#include "default_symbol_sizes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kvra2;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// "Code 128" is 123 modules long.
SymbolRequest defaultRequest() { return kDefaultSymbolRequest; }

SymbolRequest withoutText() {
    SymbolRequest request = kDefaultSymbolRequest;
    request.textLine.shown = false;
    return request;
}

SymbolRequest withTextSize(float points) {
    SymbolRequest request = kDefaultSymbolRequest;
    request.textLine.size = points;
    return request;
}

struct PixelCase {
    const char* name;
    SymbolRequest request;
    float dpi;
    int widthPx;
    int heightPx;
};

class DefaultSymbolPixels : public ::testing::TestWithParam<DefaultSymbolSize> {};

TEST_P(DefaultSymbolPixels, TruncatesThePixelSizes) {
    const DefaultSymbolSize& c = GetParam();
    PixelSize size = pixelSizeAt(describeSymbol(c.textLine ? defaultRequest() : withoutText()), c.dpi);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DefaultSymbolPixels, ::testing::ValuesIn(kDefaultSymbolSizes),
                         [](const auto& test) { return std::string(test.param.name); });

// Resolutions that give no bitmap, or a size the platform refuses.
const PixelCase kPixelCases[] = {
    {"ZeroDpi", defaultRequest(), 0, 0, 0},     {"NegativeDpi", defaultRequest(), -300, -844, -463},
    {"NaNDpi", defaultRequest(), kNaN, 0, 0},   {"InfiniteDpi", defaultRequest(), kInfinity, 0, 0},
    {"HugeDpi", defaultRequest(), 1e30f, 0, 0},
};

class PixelSizeTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelSizeTest, TruncatesThePixelSizes) {
    const PixelCase& c = GetParam();
    SymbolDescription symbol = describeSymbol(c.request);
    ASSERT_EQ(symbol.moduleCount, 123);
    PixelSize size = pixelSizeAt(symbol, c.dpi);
    EXPECT_EQ(size.width, c.widthPx);
    EXPECT_EQ(size.height, c.heightPx);
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelSizeTest, ::testing::ValuesIn(kPixelCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SymbolSize, MillimetresOfTheDefaultSymbol) {
    SymbolDescription symbol = describeSymbol(defaultRequest());
    EXPECT_EQ(symbol.textLine.bandHeight, 4.2333336f);
    EXPECT_EQ(symbol.widthMm, 71.5f);
    EXPECT_EQ(symbol.heightMm, 39.233334f);
    EXPECT_EQ(symbol.textLine.originX, 5.0f);
    EXPECT_EQ(symbol.textLine.originY, 31.0f);
    EXPECT_DOUBLE_EQ(pixelSizeAt(symbol, 300).pixelsPerMm, 300 / 25.399999618530273);
    EXPECT_EQ(describeSymbol(withoutText()).heightMm, 35.0f);
    EXPECT_EQ(describeSymbol(withoutText()).textLine.bandHeight, 0.0f);
}

// The band is the size times the single-precision millimetres per point
// (0.35277777910232544): values worked out by hand, where the double
// constant 0.35277778 would round to the next float up.
struct BandCase {
    float points;
    float bandHeight;
};

const BandCase kBandCases[] = {
    {2.5f, 0x1.c38e38p-1f},  {5.0f, 0x1.c38e38p+0f},  {10.0f, 0x1.c38e38p+1f},
    {14.3f, 0x1.42dcbap+2f}, {20.0f, 0x1.c38e38p+2f},
};

TEST(SymbolSize, TextBandUsesSinglePrecisionMillimetresPerPoint) {
    for (const BandCase& c : kBandCases) {
        EXPECT_EQ(describeSymbol(withTextSize(c.points)).textLine.bandHeight, c.bandHeight) << c.points << " pt";
    }
}

TEST(SymbolSize, NonFiniteSettingsGiveNoPixels) {
    SymbolRequest request = defaultRequest();
    request.geometry.moduleWidth = kInfinity;
    EXPECT_EQ(pixelSizeAt(describeSymbol(request), 300).width, 0);
    request = defaultRequest();
    request.geometry.marginY = kNaN;
    EXPECT_EQ(pixelSizeAt(describeSymbol(request), 300).height, 0);
    EXPECT_EQ(pixelSizeAt(describeSymbol(withTextSize(1e38f)), 300).height, 0);
}

}  // namespace
