// A bitmap's content is kept as a description of fills until its pixels
// are needed. Whatever the order of fills, contexts and reads, the pixels
// must come out as if every fill had been painted at once.
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "started_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

struct Fill {
    int context;  // which of two contexts draws it
    REAL x, y, width, height;
    ARGB color;
    SmoothingMode mode;
};

std::vector<ARGB> pixelsOf(GpBitmap* bitmap, INT width, INT height) {
    std::vector<ARGB> pixels(static_cast<size_t>(width) * height);
    BitmapData data{};
    Rect all(0, 0, width, height);
    EXPECT_EQ(GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    for (INT y = 0; y < height; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * width], static_cast<const char*>(data.Scan0) + y * data.Stride,
                    static_cast<size_t>(width) * sizeof(ARGB));
    }
    EXPECT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
    return pixels;
}

// The pixels read into memory of the test's own, rowsPerRead rows at a time
// (ImageLockModeUserInputBuf): the bitmap need not settle for it.
std::vector<ARGB> pixelsReadInto(GpBitmap* bitmap, INT width, INT height, INT rowsPerRead) {
    std::vector<ARGB> pixels(static_cast<size_t>(width) * height);
    for (INT first = 0; first < height; first += rowsPerRead) {
        const INT rows = std::min(rowsPerRead, height - first);
        BitmapData data{};
        data.Width = static_cast<UINT>(width);
        data.Height = static_cast<UINT>(rows);
        data.Stride = width * static_cast<INT>(sizeof(ARGB));
        data.PixelFormat = PixelFormat32bppARGB;
        data.Scan0 = &pixels[static_cast<size_t>(first) * width];
        Rect area(0, first, width, rows);
        EXPECT_EQ(GdipBitmapLockBits(bitmap, &area, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                                     &data),
                  Ok);
        EXPECT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
    }
    return pixels;
}

// A graphics context on a bitmap, and the two brushes a label needs.
struct BlackAndWhite {
    GpGraphics* graphics = nullptr;
    GpSolidFill* white = nullptr;
    GpSolidFill* black = nullptr;
};

class DescribedBitmap : public StartedPlatform {
protected:
    BlackAndWhite openContext(GpBitmap* bitmap) {
        BlackAndWhite context;
        EXPECT_EQ(GdipGetImageGraphicsContext(bitmap, &context.graphics), Ok);
        EXPECT_EQ(GdipCreateSolidFill(0xFFFFFFFF, &context.white), Ok);
        EXPECT_EQ(GdipCreateSolidFill(0xFF000000, &context.black), Ok);
        return context;
    }
    static void close(BlackAndWhite& context) {
        GdipDeleteBrush(context.white);
        GdipDeleteBrush(context.black);
        GdipDeleteGraphics(context.graphics);
        context = BlackAndWhite();
    }
    GpBitmap* newBitmap(INT width, INT height) {
        GpBitmap* bitmap = nullptr;
        EXPECT_EQ(GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
        bitmaps.push_back(bitmap);
        return bitmap;
    }
    // Draws the fills with two contexts; with settleEach, a pixel is read
    // after every fill, so that each one lands on settled pixels.
    void draw(GpBitmap* bitmap, const std::vector<Fill>& fills, bool settleEach) {
        GpGraphics* contexts[2] = {};
        for (GpGraphics*& context : contexts) ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &context), Ok);
        for (const Fill& fill : fills) {
            GpSolidFill* brush = nullptr;
            ASSERT_EQ(GdipCreateSolidFill(fill.color, &brush), Ok);
            ASSERT_EQ(GdipSetSmoothingMode(contexts[fill.context], fill.mode), Ok);
            ASSERT_EQ(GdipFillRectangle(contexts[fill.context], brush, fill.x, fill.y, fill.width, fill.height), Ok);
            GdipDeleteBrush(brush);
            if (settleEach) pixelAt(bitmap, 0, 0);
        }
        for (GpGraphics* context : contexts) GdipDeleteGraphics(context);
    }
    void TearDown() override {
        for (GpBitmap* bitmap : bitmaps) GdipDisposeImage(bitmap);
        StartedPlatform::TearDown();
    }
    std::vector<GpBitmap*> bitmaps;
};

// Label-like sequences: a background, bars sharing their rows, the odd
// translucent or anti-aliased fill, fills reaching past the edges, and
// now and then a fill of the whole bitmap that starts afresh.
std::vector<Fill> randomFills(unsigned seed, int count, INT width, INT height) {
    std::mt19937 random(seed);
    auto uniform = [&](double low, double high) {
        return static_cast<REAL>(std::uniform_real_distribution<>(low, high)(random));
    };
    const ARGB colours[] = {0xFF000000, 0xFFFFFFFF, 0xFF3366CC, 0x80FF0000, 0x4000FF00, 0x00000000};
    const REAL barTop = uniform(-2, height / 2.0), barHeight = uniform(1, height);
    std::vector<Fill> fills;
    fills.push_back({0, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height), 0xFFFFFFFF, SmoothingModeDefault});
    for (int i = 0; i < count; ++i) {
        Fill fill{static_cast<int>(random() % 2),
                  uniform(-3, width),
                  barTop,
                  uniform(0.2, 6),
                  barHeight,
                  colours[random() % 2],
                  random() % 4 == 0 ? SmoothingModeAntiAlias : SmoothingModeDefault};
        switch (random() % 8) {
        case 0:  // anywhere, any colour
            fill.y = uniform(-3, height);
            fill.height = uniform(0.3, height);
            fill.color = colours[random() % 6];
            break;
        case 1:
            if (random() % 4 == 0) {
                fill.x = fill.y = -1;
                fill.width = static_cast<float>(width) + 2.0f;
                fill.height = static_cast<float>(height) + 2.0f;
                fill.color = colours[random() % 3];
                fill.mode = SmoothingModeDefault;
            }
            break;
        default: break;
        }
        fills.push_back(fill);
    }
    return fills;
}

TEST_F(DescribedBitmap, NewBitmapIsTransparentBlack) {
    GpBitmap* bitmap = newBitmap(7, 5);
    EXPECT_EQ(pixelsOf(bitmap, 7, 5), std::vector<ARGB>(35, 0u));
}

TEST_F(DescribedBitmap, FillsComeOutAsIfPaintedOneByOne) {
    struct Case {
        unsigned seed;
        int fills;
        INT width, height;
    };
    const Case cases[] = {{1, 5, 16, 9},
                          {2, 40, 64, 30},
                          {3, 40, 64, 30},
                          {4, 200, 97, 41},
                          {5, 12, 3, 200},
                          {6, 300, 300, 5},
                          {7, 60, 1, 1},
                          {8, 3000, 4000, 4},
                          // Bands of many rows, copied in blocks of rows.
                          {9, 40, 844, 463},
                          {10, 30, 270, 400},
                          {11, 20, 3, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        std::vector<Fill> fills = randomFills(c.seed, c.fills, c.width, c.height);
        GpBitmap* described = newBitmap(c.width, c.height);
        GpBitmap* settled = newBitmap(c.width, c.height);
        GpBitmap* readOut = newBitmap(c.width, c.height);
        draw(described, fills, false);
        draw(settled, fills, true);
        draw(readOut, fills, false);
        const std::vector<ARGB> expected = pixelsOf(settled, c.width, c.height);
        EXPECT_EQ(pixelsOf(described, c.width, c.height), expected);
        // Read out, the description stays as it was.
        EXPECT_EQ(pixelsReadInto(readOut, c.width, c.height, 1), expected);
        EXPECT_EQ(pixelsReadInto(readOut, c.width, c.height, 7), expected);
        EXPECT_EQ(pixelsOf(readOut, c.width, c.height), expected);
    }
}

TEST_F(DescribedBitmap, ReadsWhileTheContextIsOpenSeeTheFills) {
    GpBitmap* bitmap = newBitmap(10, 4);
    BlackAndWhite context = openContext(bitmap);
    ASSERT_EQ(GdipFillRectangleI(context.graphics, context.white, 0, 0, 10, 4), Ok);
    ASSERT_EQ(GdipFillRectangleI(context.graphics, context.black, 2, 1, 3, 2), Ok);
    EXPECT_EQ(pixelAt(bitmap, 2, 1), 0xFF000000u);
    EXPECT_EQ(pixelAt(bitmap, 5, 1), 0xFFFFFFFFu);
    // Drawn on after the read: the earlier fills stay.
    ASSERT_EQ(GdipFillRectangleI(context.graphics, context.black, 7, 0, 1, 4), Ok);
    GpImage* copy = nullptr;
    ASSERT_EQ(GdipCloneImage(bitmap, &copy), Ok);
    close(context);
    std::vector<ARGB> expected(40, 0xFFFFFFFF);
    for (INT y = 1; y < 3; ++y) {
        for (INT x = 2; x < 5; ++x) expected[static_cast<size_t>(y) * 10 + x] = 0xFF000000;
    }
    for (INT y = 0; y < 4; ++y) expected[static_cast<size_t>(y) * 10 + 7] = 0xFF000000;
    EXPECT_EQ(pixelsOf(bitmap, 10, 4), expected);
    EXPECT_EQ(pixelsOf(static_cast<GpBitmap*>(copy), 10, 4), expected);
    GdipDisposeImage(copy);
}

// Each fill may begin and end bands where none were; reads into the
// caller's memory between fills, which leave the description as it is,
// must see every fill made before them.
TEST_F(DescribedBitmap, ReadsIntoCallersMemoryFollowEveryNewFill) {
    constexpr INT kWidth = 12, kHeight = 9;
    GpBitmap* bitmap = newBitmap(kWidth, kHeight);
    BlackAndWhite context = openContext(bitmap);
    GpSolidFill* white = context.white;
    GpSolidFill* black = context.black;
    std::vector<ARGB> expected(static_cast<size_t>(kWidth) * kHeight, 0);
    auto fill = [&](GpSolidFill* brush, ARGB color, INT x, INT y, INT width, INT height) {
        ASSERT_EQ(GdipFillRectangleI(context.graphics, brush, x, y, width, height), Ok);
        for (INT row = y; row < y + height; ++row) {
            for (INT column = x; column < x + width; ++column)
                expected[static_cast<size_t>(row) * kWidth + column] = color;
        }
    };
    fill(white, 0xFFFFFFFF, 0, 0, kWidth, kHeight);
    EXPECT_EQ(pixelsReadInto(bitmap, kWidth, kHeight, 4), expected);
    fill(black, 0xFF000000, 2, 1, 3, 2);
    EXPECT_EQ(pixelsReadInto(bitmap, kWidth, kHeight, 4), expected);
    fill(black, 0xFF000000, 7, 4, 2, 4);  // rows the bands so far do not part
    EXPECT_EQ(pixelsReadInto(bitmap, kWidth, kHeight, 3), expected);
    // Covering all starts the description again: as many fills as before,
    // on other rows.
    fill(white, 0xFFFFFFFF, 0, 0, kWidth, kHeight);
    fill(black, 0xFF000000, 1, 6, 3, 1);
    fill(black, 0xFF000000, 9, 0, 1, 3);
    EXPECT_EQ(pixelsReadInto(bitmap, kWidth, kHeight, 2), expected);
    EXPECT_EQ(pixelsOf(bitmap, kWidth, kHeight), expected);
    close(context);
}

// Text settles the rows under it and leaves the rest described; fills
// after it, a released context and reads of every kind must still see
// what painting everything in order gives.
TEST_F(DescribedBitmap, TextAmongFillsComesOutAsIfPaintedInOrder) {
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, &family), Ok);
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, 14, FontStyleRegular, UnitPixel, &font), Ok);
    GpSolidFill* ink = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &ink), Ok);
    struct Case {
        unsigned seed;
        INT width, height;
        REAL textX, textY;
        bool fillsAfter;  // more fills once the text is drawn
        INT rowsPerRead;
    };
    const Case cases[] = {{21, 200, 120, 10, 90, false, 16}, {22, 200, 120, 10, 90, true, 16},
                          {23, 200, 120, 30, 5, false, 1},   {24, 120, 60, -20, 50, false, 7},
                          {25, 300, 80, 40, 30, true, 3},    {26, 300, 80, 40, -8, false, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::vector<Fill> fills = randomFills(c.seed, 30, c.width, c.height);
        const std::vector<Fill> later = randomFills(c.seed + 100, 5, c.width, c.height);
        // One context draws it all, as a label is drawn: fills, the text,
        // and maybe more fills.
        auto label = [&](bool settleFirst) {
            GpBitmap* bitmap = newBitmap(c.width, c.height);
            GpGraphics* graphics = nullptr;
            EXPECT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Ok);
            auto fillAll = [&](const std::vector<Fill>& list) {
                for (const Fill& fill : list) {
                    GpSolidFill* brush = nullptr;
                    EXPECT_EQ(GdipCreateSolidFill(fill.color, &brush), Ok);
                    EXPECT_EQ(GdipSetSmoothingMode(graphics, fill.mode), Ok);
                    EXPECT_EQ(GdipFillRectangle(graphics, brush, fill.x, fill.y, fill.width, fill.height), Ok);
                    GdipDeleteBrush(brush);
                }
            };
            fillAll(fills);
            if (settleFirst) pixelAt(bitmap, 0, 0);
            RectF origin(c.textX, c.textY, 0, 0);
            EXPECT_EQ(GdipDrawString(graphics, u"Lot 42 gyp", -1, font, &origin, nullptr, ink), Ok);
            if (c.fillsAfter) fillAll(std::vector<Fill>(later.begin() + 1, later.end()));
            GdipDeleteGraphics(graphics);
            return bitmap;
        };
        const std::vector<ARGB> expected = pixelsOf(label(true), c.width, c.height);
        GpBitmap* readOut = label(false);
        EXPECT_EQ(pixelsReadInto(readOut, c.width, c.height, c.rowsPerRead), expected);
        EXPECT_EQ(pixelsOf(readOut, c.width, c.height), expected);
        GpBitmap* copied = label(false);
        GpImage* copy = nullptr;
        ASSERT_EQ(GdipCloneImage(copied, &copy), Ok);
        EXPECT_EQ(pixelsOf(static_cast<GpBitmap*>(copy), c.width, c.height), expected);
        GdipDisposeImage(copy);
        EXPECT_EQ(pixelAt(label(false), c.width / 2, c.height / 2),
                  expected[static_cast<size_t>(c.height / 2) * c.width + c.width / 2]);
    }
    GdipDeleteBrush(ink);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
}

// A host may dispose of the bitmap before the context drawing on it; the
// context must then be released without touching the bitmap.
TEST_F(DescribedBitmap, BitmapDisposedBeforeItsContext) {
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(8, 8, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Ok);
    GpSolidFill* black = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &black), Ok);
    ASSERT_EQ(GdipFillRectangleI(graphics, black, 1, 1, 2, 2), Ok);
    ASSERT_EQ(GdipDisposeImage(bitmap), Ok);
    // Likely in the disposed bitmap's memory: it must stay as it is made.
    GpBitmap* next = newBitmap(8, 8);
    EXPECT_EQ(GdipDeleteGraphics(graphics), Ok);
    GdipDeleteBrush(black);
    EXPECT_EQ(pixelsOf(next, 8, 8), std::vector<ARGB>(64, 0u));
}

}  // namespace
