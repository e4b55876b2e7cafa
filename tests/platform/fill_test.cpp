// Filled rectangles against pixels: which pixels a plain fill sets, the
// coverage an anti-aliased fill blends, in pixels and in millimetres at
// several resolutions.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pixel_blend.h"
#include "started_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kBlack = 0xFF000000;

// One bitmap, one context on it and the brushes made for it, shared by the fill tests. A test
// calls open before it uses either pointer. Because open overwrites both, a test that opens again
// must first release them and set them to null.
class Canvas : public StartedPlatform {
protected:
    // The bitmap starts all white, so a changed pixel is a painted one. A failed ASSERT here
    // returns from open only, and the test body carries on. The resolution matters to millimetres;
    // rectangles given in UnitPixel keep their size at any dpi.
    void open(INT width, INT height, REAL dpi, Unit unit, SmoothingMode mode) {
        bitmap = makeBitmap(width, height, dpi, kWhite);
        ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Ok);
        ASSERT_EQ(GdipSetPageUnit(graphics, unit), Ok);
        ASSERT_EQ(GdipSetSmoothingMode(graphics, mode), Ok);
    }
    // The fixture keeps the brush until TearDown, so a test can create one inside the call that
    // draws with it and must not delete it.
    GpBrush* brush(ARGB color) {
        GpSolidFill* fill = nullptr;
        EXPECT_EQ(GdipCreateSolidFill(color, &fill), Ok);
        brushes.push_back(fill);
        return fill;
    }
    // The context is released before the bitmap it draws on, and both before the base class tears
    // down. The null checks serve tests that never called open or that have already released their
    // own canvas.
    void TearDown() override {
        for (GpSolidFill* fill : brushes) GdipDeleteBrush(fill);
        if (graphics != nullptr) GdipDeleteGraphics(graphics);
        if (bitmap != nullptr) GdipDisposeImage(bitmap);
        StartedPlatform::TearDown();
    }

    GpBitmap* bitmap = nullptr;
    GpGraphics* graphics = nullptr;
    std::vector<GpSolidFill*> brushes;
};

using PlainFill = Canvas;

TEST_F(PlainFill, SetsThePixelsWhoseCentresLieInside) {
    open(12, 6, 96, UnitPixel, SmoothingModeDefault);
    // Centres 2.5, 3.5, 4.5 lie in [2.5, 5.5); 5.5 does not. Rows: [1.4, 3.6)
    // holds the centres 1.5, 2.5, 3.5.
    ASSERT_EQ(GdipFillRectangle(graphics, brush(kBlack), 2.5f, 1.4f, 3.0f, 2.2f), Ok);
    for (INT y = 0; y < 6; ++y) {
        for (INT x = 0; x < 12; ++x) {
            bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 3;
            EXPECT_EQ(pixelAt(bitmap, x, y), inside ? kBlack : kWhite) << x << "," << y;
        }
    }
}

TEST_F(PlainFill, IntegerRectanglesCoverWholePixels) {
    // At 300 dpi a page unit of pixels must still map one to one, so the rectangle stays 3 × 4
    // pixels instead of being scaled.
    open(8, 8, 300, UnitPixel, SmoothingModeDefault);
    ASSERT_EQ(GdipFillRectangleI(graphics, brush(kBlack), 1, 2, 3, 4), Ok);
    int filled = 0;
    for (INT y = 0; y < 8; ++y) {
        for (INT x = 0; x < 8; ++x) filled += pixelAt(bitmap, x, y) == kBlack;
    }
    // The 3 × 4 rectangle gives 12 pixels. Its first is (1, 2) and its last (1 + 3 − 1, 2 + 4 − 1)
    // = (3, 5), so (4, 5) is the first one past the right edge.
    EXPECT_EQ(filled, 12);
    EXPECT_EQ(pixelAt(bitmap, 1, 2), kBlack);
    EXPECT_EQ(pixelAt(bitmap, 3, 5), kBlack);
    EXPECT_EQ(pixelAt(bitmap, 4, 5), kWhite);
}

TEST_F(PlainFill, EmptyAndOutsideRectanglesDrawNothingAndEdgesClip) {
    open(6, 6, 96, UnitPixel, SmoothingModeDefault);
    GpBrush* black = brush(kBlack);
    // A zero or negative width and a rectangle beyond the bitmap are valid requests that paint
    // nothing, while a NaN coordinate or a null brush is refused. The bitmap must still be white
    // after all five calls.
    EXPECT_EQ(GdipFillRectangle(graphics, black, 1, 1, 0, 3), Ok);
    EXPECT_EQ(GdipFillRectangle(graphics, black, 1, 1, -2, 3), Ok);
    EXPECT_EQ(GdipFillRectangle(graphics, black, 10, 10, 3, 3), Ok);
    EXPECT_EQ(GdipFillRectangle(graphics, black, std::nanf(""), 0, 1, 1), InvalidParameter);
    EXPECT_EQ(GdipFillRectangle(graphics, nullptr, 0, 0, 1, 1), InvalidParameter);
    for (INT y = 0; y < 6; ++y) {
        for (INT x = 0; x < 6; ++x) EXPECT_EQ(pixelAt(bitmap, x, y), kWhite);
    }
    // The bottom edge is infinite and the others lie far outside the range of an integer or of the
    // bitmap, so the edges must be clipped before they can serve as pixel indices. What remains is
    // the whole bitmap.
    EXPECT_EQ(GdipFillRectangle(graphics, black, -100, -1e30f, 1e30f, HUGE_VALF), Ok);
    for (INT y = 0; y < 6; ++y) {
        for (INT x = 0; x < 6; ++x) EXPECT_EQ(pixelAt(bitmap, x, y), kBlack);
    }
}

struct Resolution {
    REAL dpi;
    REAL moduleMm;  // width of one rectangle
};

// Every TEST_P on this fixture runs once for each pair of resolution and module width listed in
// the Resolutions suite.
class MillimetreFills : public Canvas, public ::testing::WithParamInterface<Resolution> {};

// Adjacent rectangles of a half-transparent brush: a pixel covered twice
// would come out darker, a gap would stay white.
TEST_P(MillimetreFills, AdjacentRectanglesNeitherOverlapNorLeaveGaps) {
    const REAL dpi = GetParam().dpi, module = GetParam().moduleMm;
    // Leaves about four pixels beyond the last rectangle, which must stay white. At 96 dpi and
    // 0.33 mm the forty modules span 49.9 pixels, so the width is 49 + 4 = 53.
    const INT width = static_cast<INT>(40 * module * dpi / 25.4) + 4;
    open(width, 4, dpi, UnitMillimeter, SmoothingModeNone);
    GpBrush* half = brush(0x80000000);
    // Rectangle k ends at k × module + module and the next begins at (k + 1) × module. As floats
    // the two can differ in their last bits, and still no pixel centre between them may be painted
    // twice or missed.
    for (int k = 0; k < 40; ++k) {
        ASSERT_EQ(GdipFillRectangle(graphics, half, static_cast<REAL>(k) * module, 0.0f, module, 10.0f), Ok);
    }
    // One pixel serves as the reference for all covered ones. Half-transparent black over white
    // leaves about 127, and a second coat would leave about 63, so an overlap anywhere breaks the
    // equality below.
    const ARGB once = pixelAt(bitmap, 1, 1);
    EXPECT_NE(once, kWhite);
    // Repeats the float arithmetic of the last rectangle, 39 × module and then + module, because
    // 40 × module could round differently and put the edge on the other side of a pixel centre.
    const double right = static_cast<double>(static_cast<REAL>(39 * module) + module) * dpi / 25.4;
    for (INT x = 0; x < width; ++x) {
        bool covered = x + 0.5 < right;
        EXPECT_EQ(pixelAt(bitmap, x, 1), covered ? once : kWhite) << "x=" << x << " dpi=" << dpi;
    }
}

// Every pixel whose centre lies in [mm × dpi / 25.4, ...) is black.
TEST_P(MillimetreFills, MapMillimetresAtTheBitmapResolution) {
    const REAL dpi = GetParam().dpi, module = GetParam().moduleMm;
    const REAL x = 5.0f, y = 1.0f, w = 3 * module, h = 2.0f;
    // Keeps 5 mm to the right of the rectangle and 1 mm below it, so that pixels past the far
    // edges are checked too. At 203 dpi with a 0.25 mm module this gives 85 × 31 pixels.
    const INT width = static_cast<INT>((x + w + 5) * dpi / 25.4);
    const INT height = static_cast<INT>((y + h + 1) * dpi / 25.4);
    open(width, height, dpi, UnitMillimeter, SmoothingModeDefault);
    ASSERT_EQ(GdipFillRectangle(graphics, brush(kBlack), x, y, w, h), Ok);
    const double scale = dpi / 25.4;
    for (INT py = 0; py < height; ++py) {
        for (INT px = 0; px < width; ++px) {
            bool inside = px + 0.5 >= x * scale && px + 0.5 < (x + w) * scale && py + 0.5 >= y * scale &&
                          py + 0.5 < (y + h) * scale;
            // ASSERT stops at the first wrong pixel; a misplaced edge would otherwise report a
            // whole row or column of them.
            ASSERT_EQ(pixelAt(bitmap, px, py), inside ? kBlack : kWhite) << px << "," << py << " dpi=" << dpi;
        }
    }
}

// Anti-aliased: each pixel keeps white in proportion to the area left
// uncovered.
TEST_P(MillimetreFills, AntiAliasedEdgesBlendTheCoveredArea) {
    const REAL dpi = GetParam().dpi, module = GetParam().moduleMm;
    // At 96 dpi the left edge falls at 1.03 × 96 / 25.4 = 3.893, so pixel 3 is covered by 0.107 of
    // its width. In a row that is fully covered it should come out as 255 × 0.893, about 228.
    const REAL x = 1.03f, y = 0.51f, w = module, h = 1.27f;
    const double scale = dpi / 25.4;
    const INT width = static_cast<INT>((x + w + 1) * scale), height = static_cast<INT>((y + h + 1) * scale);
    open(width, height, dpi, UnitMillimeter, SmoothingModeAntiAlias);
    ASSERT_EQ(GdipFillRectangle(graphics, brush(kBlack), x, y, w, h), Ok);
    // Length of the part of [pixel, pixel + 1) that lies between low and high, or 0 when they do
    // not meet. The horizontal length times the vertical one is the covered area of the pixel.
    auto overlap = [](int pixel, double low, double high) {
        return std::max(0.0, std::min(pixel + 1.0, high) - std::max<double>(pixel, low));
    };
    int partial = 0;
    for (INT py = 0; py < height; ++py) {
        for (INT px = 0; px < width; ++px) {
            double coverage = overlap(px, x * scale, (x + w) * scale) * overlap(py, y * scale, (y + h) * scale);
            int expected = static_cast<int>(std::lround(255 * (1 - coverage)));
            ARGB pixel = pixelAt(bitmap, px, py);
            EXPECT_EQ(pixel >> 24, 0xFFu);
            int red = (pixel >> 16) & 0xFF;
            // One step of tolerance allows for rounding in the coverage and in the blend. Black
            // over white must stay grey, hence the comparison of red with blue below.
            EXPECT_NEAR(red, expected, 1) << px << "," << py << " dpi=" << dpi;
            EXPECT_EQ(red, static_cast<int>(pixel & 0xFF));
            // Counts pixels expected to be neither black nor white. If every edge fell on a pixel
            // boundary, the loop would pass without having tested any blending.
            partial += expected > 0 && expected < 255;
        }
    }
    EXPECT_GT(partial, 0);
}

// The modules are about 1.25, 2.00, 5.91, 4.49 and 5.90 pixels wide, in this order, so successive
// edges fall at different places within a pixel. The last resolution is not a whole number.
INSTANTIATE_TEST_SUITE_P(Resolutions, MillimetreFills,
                         ::testing::Values(Resolution{96, 0.33f}, Resolution{203, 0.25f}, Resolution{300, 0.5f},
                                           Resolution{600, 0.19f}, Resolution{299.9f, 0.5f}));

using AntiAliasedFill = Canvas;

TEST_F(AntiAliasedFill, GivesExactCoverageFractions) {
    open(20, 8, 96, UnitPixel, SmoothingModeAntiAlias);
    // x from 10.25 to 15.75, y from 2.5 to 4: the corner pixel (10, 2) is
    // covered 0.75 × 0.5, the edge pixel (12, 3) 1 × 0.5... and (12, 2) 0.5.
    ASSERT_EQ(GdipFillRectangle(graphics, brush(kBlack), 10.25f, 2.5f, 5.5f, 1.5f), Ok);
    EXPECT_EQ(pixelAt(bitmap, 10, 2), 0xFF9F9F9Fu);  // 255 × (1 − 0.375) = 159.4
    EXPECT_EQ(pixelAt(bitmap, 12, 2), 0xFF808080u);  // 255 × 0.5 = 127.5, rounded up
    EXPECT_EQ(pixelAt(bitmap, 12, 3), kBlack);
    EXPECT_EQ(pixelAt(bitmap, 15, 3), 0xFF404040u);  // 255 × 0.25 = 63.75
    // Neighbours just outside the rectangle. The bottom edge lies exactly on the boundary at 4, so
    // row 4 has no coverage at all.
    EXPECT_EQ(pixelAt(bitmap, 9, 3), kWhite);
    EXPECT_EQ(pixelAt(bitmap, 16, 3), kWhite);
    EXPECT_EQ(pixelAt(bitmap, 12, 4), kWhite);
}

// Each pixel takes the area of it that the rectangle covers, worked out
// here on its own, whether the edges lie inside the bitmap, on a pixel
// boundary, on the bitmap's edges or beyond them.
TEST_F(AntiAliasedFill, CoversEachPixelByTheAreaItOverlaps) {
    constexpr INT kWidth = 12, kHeight = 5;
    struct Case {
        REAL x, y, width, height;
    };
    // Among these, 2.3 to 2.7 keeps both edges inside one column, the 1 × 1 square at (5.5, 2.5)
    // gives a quarter to each of four pixels, and the one from (−3, −2) covers the whole bitmap.
    const Case cases[] = {
        {2.3f, 1.25f, 4.5f, 2.5f}, {3, 1, 4, 2},        {2.3f, 1, 0.4f, 3},        {-0.5f, 0.5f, 3.25f, 1},
        {9.6f, 2, 2.4f, 1.5f},     {10.5f, 3.5f, 5, 5}, {-3, -2, 20, 10},          {11.75f, 0, 0.25f, 5},
        {0, 4.75f, 12, 0.25f},     {5.5f, 2.5f, 1, 1},  {-1.25f, -1.25f, 2, 1.5f}, {11.5f, 0.5f, 3, 0.5f},
    };
    const auto overlap = [](double low, double high, int pixel) {
        return std::max(0.0, std::min(high, pixel + 1.0) - std::max(low, double(pixel)));
    };
    for (const Case& c : cases) {
        open(kWidth, kHeight, 96, UnitPixel, SmoothingModeAntiAlias);
        ASSERT_EQ(GdipFillRectangle(graphics, brush(kBlack), c.x, c.y, c.width, c.height), Ok);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The far edges are summed in double, so the expected area does not pick up the
                // rounding of a float sum.
                const double area = overlap(c.x, double(c.x) + c.width, x) * overlap(c.y, double(c.y) + c.height, y);
                // Unlike the millimetre test, this one allows no tolerance: the result must equal
                // blendOver for the exact area.
                ASSERT_EQ(pixelAt(bitmap, x, y), standin::blendOver(kWhite, kBlack, area))
                    << c.x << ", " << c.y << " " << c.width << " × " << c.height << " at " << x << ", " << y;
            }
        }
        // The next open overwrites both pointers, so this canvas is released first. Setting them
        // to null keeps TearDown from releasing the last canvas again; after a failed ASSERT they
        // are still set and TearDown does the work.
        GdipDeleteGraphics(graphics);
        graphics = nullptr;
        GdipDisposeImage(bitmap);
        bitmap = nullptr;
    }
}

TEST_F(AntiAliasedFill, BlendsSourceOverTheExistingPixel) {
    open(4, 4, 96, UnitPixel, SmoothingModeAntiAlias);
    // The rectangle runs from 0.5 to 1.5 and covers half of pixel 0 and half of pixel 1. Green and
    // blue fall to 255 × 0.5 = 127.5, rounded to 128 or 0x80, while red stays at 255.
    ASSERT_EQ(GdipFillRectangle(graphics, brush(0xFFFF0000), 0.5f, 0, 1, 4), Ok);
    // Pixel 0: half red over white; pixel 1: half red over half red.
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xFFFF8080u);
    EXPECT_EQ(pixelAt(bitmap, 1, 0), 0xFFFF8080u);
    ASSERT_EQ(GdipFillRectangle(graphics, brush(0x800000FF), 0, 0, 1, 4), Ok);
    // Alpha 128/255 of blue over (255, 128, 128).
    double a = 128.0 / 255;
    // The second fill covers pixel 0 completely, so only the brush's alpha weighs in: red 127,
    // green 63.75 rounded to 64, blue 191.75 rounded to 192.
    ARGB expected = 0xFF000000u | (ARGB(std::lround(255 * (1 - a))) << 16) | (ARGB(std::lround(128 * (1 - a))) << 8) |
                    ARGB(std::lround(255 * a + 128 * (1 - a)));
    EXPECT_EQ(pixelAt(bitmap, 0, 0), expected);
}

TEST_F(AntiAliasedFill, OntoTransparentPixelsKeepsTheBrushColour) {
    // The canvas of the fixture is white, so this test makes a transparent bitmap and releases it,
    // with its context, by itself.
    GpBitmap* transparent = makeBitmap(2, 1, 96, 0);
    GpGraphics* context = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(transparent, &context), Ok);
    GdipSetSmoothingMode(context, SmoothingModeAntiAlias);
    ASSERT_EQ(GdipFillRectangle(context, brush(0xFF336699), 0, 0, 0.5f, 1), Ok);
    // Half coverage becomes alpha 127.5, rounded to 0x80, and the colour stays 336699: it must not
    // be darkened by the transparent black beneath it.
    EXPECT_EQ(pixelAt(transparent, 0, 0), 0x80336699u);
    EXPECT_EQ(pixelAt(transparent, 1, 0), 0u);
    GdipDeleteGraphics(context);
    GdipDisposeImage(transparent);
}

using GraphicsSettings = Canvas;

TEST_F(GraphicsSettings, RefuseValuesOutsideTheirEnumerations) {
    open(2, 2, 96, UnitPixel, SmoothingModeDefault);
    // UnitWorld is a member of the enumeration but not a valid page unit. The values 7 and 6 lie
    // one past the last unit and the last text hint.
    EXPECT_EQ(GdipSetPageUnit(graphics, UnitWorld), InvalidParameter);
    EXPECT_EQ(GdipSetPageUnit(graphics, static_cast<Unit>(7)), InvalidParameter);
    EXPECT_EQ(GdipSetSmoothingMode(graphics, SmoothingModeInvalid), InvalidParameter);
    EXPECT_EQ(GdipSetTextRenderingHint(graphics, static_cast<TextRenderingHint>(6)), InvalidParameter);
    // Starts with a value other than the expected one, so the getter has to write it. UnitPixel
    // coming back shows that the refused calls left the setting from open alone.
    Unit unit = UnitWorld;
    EXPECT_EQ(GdipGetPageUnit(graphics, &unit), Ok);
    EXPECT_EQ(unit, UnitPixel);
}

TEST_F(GraphicsSettings, TheWrapperStartsInDisplayUnitsWithDefaultModes) {
    Bitmap target(4, 4);
    Graphics* context = Graphics::FromImage(&target);
    ASSERT_EQ(context->GetLastStatus(), Ok);
    EXPECT_EQ(context->GetPageUnit(), UnitDisplay);
    EXPECT_EQ(context->GetSmoothingMode(), SmoothingModeDefault);
    EXPECT_EQ(context->GetTextRenderingHint(), TextRenderingHintSystemDefault);
    SolidBrush black(Color(0xFF000000));
    // Two 2 × 2 squares placed diagonally, one through each overload. Pixel (3, 3) belongs to the
    // second; (2, 1) belongs to neither and keeps the transparent black of a new bitmap.
    EXPECT_EQ(context->FillRectangle(&black, 0, 0, 2, 2), Ok);
    EXPECT_EQ(context->FillRectangle(&black, RectF(2, 2, 2, 2)), Ok);
    delete context;
    Color color;
    target.GetPixel(3, 3, &color);
    EXPECT_EQ(color.GetValue(), kBlack);
    target.GetPixel(2, 1, &color);
    EXPECT_EQ(color.GetValue(), 0u);

    // Without an image there is no context to draw on. The wrapper reports that through its
    // status, and a later drawing call must return an error too.
    Graphics none(static_cast<Image*>(nullptr));
    EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(none.FillRectangle(&black, 0, 0, 1, 1), InvalidParameter);
}

}  // namespace
