// Drawn text against pixels: where the ink lands, bilevel or grey glyphs by
// the rendering hint, the brush colour, lengths and clipping.
#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "started_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;

struct Ink {
    INT left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;  // inclusive
    int pixels = 0;
    std::set<ARGB> colours;  // of the inked pixels
};

Ink inkOf(Bitmap& bitmap) {
    Ink ink;
    for (INT y = 0; y < static_cast<INT>(bitmap.GetHeight()); ++y) {
        for (INT x = 0; x < static_cast<INT>(bitmap.GetWidth()); ++x) {
            Color color;
            bitmap.GetPixel(x, y, &color);
            if (color.GetValue() == kWhite) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.pixels;
            ink.colours.insert(color.GetValue());
        }
    }
    return ink;
}

struct TextCase {
    REAL dpi;
    TextRenderingHint hint;
    REAL points;
};

class DrawnText : public StartedPlatform, public ::testing::WithParamInterface<TextCase> {
protected:
    // Draws in millimetres at (x, y) on a white bitmap of widthMm × heightMm.
    Ink draw(const char16_t* text, INT length, REAL x, REAL y, ARGB colour = 0xFF000000, REAL widthMm = 80,
             REAL heightMm = 30) {
        const REAL dpi = GetParam().dpi;
        Bitmap bitmap(static_cast<INT>(widthMm * dpi / 25.4f), static_cast<INT>(heightMm * dpi / 25.4f));
        bitmap.SetResolution(dpi, dpi);
        Graphics graphics(&bitmap);
        graphics.SetPageUnit(UnitMillimeter);
        SolidBrush white{Color(kWhite)};
        graphics.FillRectangle(&white, 0.0f, 0.0f, widthMm, heightMm);
        graphics.SetTextRenderingHint(GetParam().hint);
        FontFamily family(u"DejaVu Sans");
        Font font(&family, GetParam().points, FontStyleRegular, UnitPoint);
        SolidBrush brush{Color(colour)};
        EXPECT_EQ(graphics.DrawString(text, length, &font, RectF(x, y, 0, 0), nullptr, &brush), Ok);
        return inkOf(bitmap);
    }
    double pixelsPerMm() const { return GetParam().dpi / 25.4; }
    double emPixels() const { return GetParam().points * GetParam().dpi / 72.0; }
};

// Capitals and digits rise no higher than the ascent and do not descend:
// all their ink lies within one em below the layout origin.
TEST_P(DrawnText, LandsWithinOneEmBelowTheOriginStartingAtIt) {
    const REAL x = 5, y = 8;
    Ink ink = draw(u"KVRA 128", -1, x, y);
    ASSERT_GT(ink.pixels, 0);
    const double left = x * pixelsPerMm(), top = y * pixelsPerMm(), em = emPixels();
    EXPECT_GE(ink.top, static_cast<INT>(top)) << "ink above the origin";
    EXPECT_LT(ink.bottom, top + em) << "ink below one em";
    EXPECT_GT(ink.bottom, top + em / 2) << "the baseline lies one ascent down";
    EXPECT_GE(ink.left, static_cast<INT>(left) - 1);
    EXPECT_LT(ink.left, left + em / 4) << "text starts near x";
    EXPECT_GT(ink.right - ink.left, 3 * em) << "eight characters on one line";
}

TEST_P(DrawnText, UsesTheBrushColourAndTheHintsShading) {
    Ink ink = draw(u"Barcode 0123", -1, 2, 2, 0xFF0000FF);
    ASSERT_GT(ink.pixels, 0);
    std::set<ARGB> greys;
    for (ARGB colour : ink.colours) {
        EXPECT_EQ(colour >> 24, 0xFFu);
        EXPECT_EQ((colour >> 16) & 0xFF, (colour >> 8) & 0xFF) << std::hex << colour;  // blue over white
        if (colour != 0xFF0000FF) greys.insert(colour);
    }
    bool bilevel = GetParam().hint == TextRenderingHintSystemDefault;
    if (bilevel) {
        EXPECT_TRUE(greys.empty()) << greys.size() << " blended shades with the default hint";
    } else {
        EXPECT_GT(greys.size(), 4u) << "anti-aliased glyphs have intermediate shades";
    }
}

TEST_P(DrawnText, DrawsOnlyTheGivenLength) {
    Ink whole = draw(u"HHHH", -1, 2, 2);
    Ink two = draw(u"HHHH", 2, 2, 2);
    Ink counted = draw(u"HHHH", 4, 2, 2);
    EXPECT_EQ(counted.pixels, whole.pixels);
    EXPECT_NEAR(two.pixels * 2, whole.pixels, whole.pixels / 10);
    EXPECT_EQ(draw(u"HHHH", 0, 2, 2).pixels, 0);
}

TEST_P(DrawnText, IsClippedByTheBitmapAndNeverWrapped) {
    std::u16string wide(400, u'W');
    Ink ink = draw(wide.c_str(), -1, 5, 2, 0xFF000000, 40, 10);
    EXPECT_GT(ink.pixels, 0);
    EXPECT_LT(ink.bottom, 2 * pixelsPerMm() + emPixels()) << "a second line appeared";
    Ink offLeft = draw(u"KVRA", -1, -200, 2);
    EXPECT_EQ(offLeft.pixels, 0);
    Ink partly = draw(u"KVRA", -1, 2, -GetParam().points * 25.4f / 72 / 2);  // half an em above
    EXPECT_GT(partly.pixels, 0);
    EXPECT_EQ(partly.top, 0);
    Ink below = draw(u"KVRA", -1, 2, 1000);
    EXPECT_EQ(below.pixels, 0);
    Ink above = draw(u"KVRA", -1, 2, -GetParam().points * 25.4f / 72 * 3);  // three ems above
    EXPECT_EQ(above.pixels, 0);
}

// The same ten glyphs: grouped, only one kerned pair (A V); alternating,
// nine (A V and V A), which DejaVu Sans's kerning table draws closer.
TEST_P(DrawnText, AppliesTheFontsKerning) {
    Ink grouped = draw(u"AAAAAVVVVV", -1, 2, 2);
    Ink alternating = draw(u"AVAVAVAVAV", -1, 2, 2);
    EXPECT_EQ(alternating.left, grouped.left);
    EXPECT_LT(alternating.right, grouped.right - emPixels() / 4);
}

TEST_P(DrawnText, ReadsSurrogatePairsAndUnpairedSurrogates) {
    const char16_t text[] = {u'A', 0xD83D, 0xDE00, u'B', 0xDC00, u'C', 0xD800, 0};
    EXPECT_GT(draw(text, -1, 2, 2).pixels, 0);
}

INSTANTIATE_TEST_SUITE_P(Hints, DrawnText,
                         ::testing::Values(TextCase{96, TextRenderingHintSystemDefault, 12},
                                           TextCase{299.9f, TextRenderingHintAntiAlias, 12},
                                           TextCase{300, TextRenderingHintSystemDefault, 12},
                                           TextCase{203, TextRenderingHintAntiAlias, 8},
                                           TextCase{600, TextRenderingHintSystemDefault, 6.5f}));

using TextArguments = StartedPlatform;

TEST_F(TextArguments, AreChecked) {
    Bitmap bitmap(50, 20);
    Graphics graphics(&bitmap);
    FontFamily family(u"DejaVu Sans");
    Font font(&family, 10);
    SolidBrush black(Color(0xFF000000));
    RectF origin(0, 0, 0, 0);
    EXPECT_EQ(graphics.DrawString(nullptr, -1, &font, origin, nullptr, &black), InvalidParameter);
    EXPECT_EQ(graphics.DrawString(u"x", -2, &font, origin, nullptr, &black), InvalidParameter);
    EXPECT_EQ(graphics.DrawString(u"x", 1, nullptr, origin, nullptr, &black), InvalidParameter);
    EXPECT_EQ(graphics.DrawString(u"x", 1, &font, origin, nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(graphics.DrawString(u"x", 1, &font, PointF(3, 3), &black), Ok);
}

}  // namespace
