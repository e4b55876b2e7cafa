// Measured text against drawn text: the box MeasureString gives is the one
// the ink of DrawString covers, to the pixel, whatever the hint, size,
// origin, kerning or line count; and the arguments it refuses.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "started_platform.h"

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;

struct PixelBox {
    INT left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right and bottom exclusive
    bool empty() const { return right == INT_MIN; }
};

PixelBox inkOf(Bitmap& bitmap) {
    PixelBox box;
    for (INT y = 0; y < static_cast<INT>(bitmap.GetHeight()); ++y) {
        for (INT x = 0; x < static_cast<INT>(bitmap.GetWidth()); ++x) {
            Color color;
            bitmap.GetPixel(x, y, &color);
            if (color.GetValue() == kWhite) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

struct MeasureCase {
    REAL dpi;
    TextRenderingHint hint;
    REAL points;
    REAL x, y;  // mm
    const char16_t* text;
};

// Labels' lines at the resolutions and hints the render uses, origins off
// the pixel grid, a kerned pair, two lines, and Latin-1 with accents.
const MeasureCase kCases[] = {
    {300, TextRenderingHintSystemDefault, 10, 3.1f, 2.2f, u"00123456789012345675"},
    {203, TextRenderingHintAntiAlias, 8, 1.37f, 0.9f, u"WAREHOUSE MW-17 \u00C4\u00D6\u00DC"},
    {600, TextRenderingHintSystemDefault, 6.5f, 0.05f, 1.0f, u"AV To Wa LOT 22B7"},
    {96, TextRenderingHintAntiAlias, 12, 2.0f, 2.0f, u"\u00DCbergr\u00F6\u00DFentr\u00E4ger\nline two, longer"},
    {299.9f, TextRenderingHintAntiAlias, 12, 0.5f, 3.3f, u"(01)04006381333931"},
};

class MeasuredText : public StartedPlatform, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(MeasuredText, BoxIsTheDrawnInkToThePixel) {
    const MeasureCase& c = GetParam();
    const REAL widthMm = 120, heightMm = 30;
    Bitmap bitmap(static_cast<INT>(widthMm * c.dpi / 25.4f), static_cast<INT>(heightMm * c.dpi / 25.4f));
    bitmap.SetResolution(c.dpi, c.dpi);
    Graphics graphics(&bitmap);
    graphics.SetPageUnit(UnitMillimeter);
    SolidBrush white{Color(kWhite)};
    graphics.FillRectangle(&white, 0.0f, 0.0f, widthMm, heightMm);
    graphics.SetTextRenderingHint(c.hint);
    FontFamily family(u"DejaVu Sans");
    Font font(&family, c.points, FontStyleRegular, UnitPoint);

    RectF box;
    INT fitted = -1, lines = -1;
    ASSERT_EQ(graphics.MeasureString(c.text, -1, &font, RectF(c.x, c.y, 0, 0), nullptr, &box, &fitted, &lines), Ok);
    SolidBrush black{Color(0xFF000000)};
    ASSERT_EQ(graphics.DrawString(c.text, -1, &font, RectF(c.x, c.y, 0, 0), nullptr, &black), Ok);
    const PixelBox ink = inkOf(bitmap);
    ASSERT_FALSE(ink.empty());

    const double perMm = c.dpi / 25.4;
    const auto pixel = [&](REAL mm) { return static_cast<INT>(std::lround(mm * perMm)); };
    EXPECT_EQ(pixel(box.X), ink.left);
    EXPECT_EQ(pixel(box.Y), ink.top);
    EXPECT_EQ(pixel(box.X + box.Width), ink.right);
    EXPECT_EQ(pixel(box.Y + box.Height), ink.bottom);
    EXPECT_EQ(fitted, static_cast<INT>(std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(lines, std::char_traits<char16_t>::find(c.text, fitted, u'\n') != nullptr ? 2 : 1);
    EXPECT_EQ(inkOf(bitmap).right, ink.right) << "measuring draws nothing";
}

INSTANTIATE_TEST_SUITE_P(LabelLines, MeasuredText, ::testing::ValuesIn(kCases));

using MeasureArguments = StartedPlatform;

TEST_F(MeasureArguments, InkFreeTextIsAnEmptyBoxAtTheOrigin) {
    Bitmap bitmap(10, 10);
    Graphics graphics(&bitmap);
    FontFamily family(u"DejaVu Sans");
    Font font(&family, 12, FontStyleRegular, UnitPoint);
    for (const char16_t* text : {u"", u"   "}) {
        RectF box(9, 9, 9, 9);
        EXPECT_EQ(graphics.MeasureString(text, -1, &font, RectF(1, 2, 0, 0), nullptr, &box), Ok);
        EXPECT_EQ(box.X, 1);
        EXPECT_EQ(box.Y, 2);
        EXPECT_EQ(box.Width, 0);
        EXPECT_EQ(box.Height, 0);
    }
}

TEST_F(MeasureArguments, RefusesWhatDrawStringRefuses) {
    Bitmap bitmap(10, 10);
    Graphics graphics(&bitmap);
    FontFamily family(u"DejaVu Sans");
    Font font(&family, 12, FontStyleRegular, UnitPoint);
    RectF box;
    const RectF origin(0, 0, 0, 0);
    EXPECT_EQ(graphics.MeasureString(u"A", -2, &font, origin, nullptr, &box), InvalidParameter);
    EXPECT_EQ(graphics.MeasureString(u"A", 1, nullptr, origin, nullptr, &box), InvalidParameter);
    EXPECT_EQ(graphics.MeasureString(u"A", 1, &font, origin, nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(graphics.MeasureString(u"A", 1, &font, RectF(NAN, 0, 0, 0), nullptr, &box), InvalidParameter);
    Font huge(&family, 1e6f, FontStyleRegular, UnitPoint);
    EXPECT_EQ(graphics.MeasureString(u"A", 1, &huge, origin, nullptr, &box), ValueOverflow);
}

}  // namespace
