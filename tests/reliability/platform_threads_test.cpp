// The platform with distinct objects on distinct threads: each thread makes
// its own bitmap, graphics, font family, font and brushes, fills and draws
// text, and gets, pixel for pixel, what one thread gets. Run under
// ThreadSanitizer as well (./test's tsan stage).
#include "run_together.h"
#include "thread_pixels.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace Gdiplus;

constexpr int kThreads = 8;
constexpr int kRoundsPerThread = 4;

struct Drawing {
    REAL dpi;
    const char16_t* family;
    REAL points;
    TextRenderingHint hint;
};

// Both sides of 300 dpi, a family found and one that falls back, and each
// way of rendering glyphs.
const Drawing kDrawings[] = {
    {203, u"DejaVu Sans", 10, TextRenderingHintAntiAlias},
    {300, u"DejaVu Serif", 12, TextRenderingHintSingleBitPerPixelGridFit},
    {600, u"No Such Family", 8, TextRenderingHintAntiAliasGridFit},
    {96, u"DejaVu Sans Mono", 14, TextRenderingHintSystemDefault},
};

Pixels drawn(const Drawing& drawing) {
    const REAL widthMm = 40, heightMm = 15;
    Bitmap bitmap(static_cast<INT>(widthMm * drawing.dpi / 25.4f), static_cast<INT>(heightMm * drawing.dpi / 25.4f));
    bitmap.SetResolution(drawing.dpi, drawing.dpi);
    {
        Graphics graphics(&bitmap);
        graphics.SetPageUnit(UnitMillimeter);
        graphics.SetTextRenderingHint(drawing.hint);
        SolidBrush white{Color(0xFFFFFFFF)};
        SolidBrush black{Color(0xFF000000)};
        graphics.FillRectangle(&white, 0.0f, 0.0f, widthMm, heightMm);
        graphics.FillRectangle(&black, 1.5f, 1.0f, 0.33f, 6.0f);
        FontFamily family(drawing.family);
        Font font(&family, drawing.points, FontStyleRegular, UnitPoint);
        graphics.DrawString(u"KVRA2 0123 \u00e4\u00df", -1, &font, RectF(3, 7, 0, 0), nullptr, &black);
    }
    return pixelsOf(&bitmap);
}

TEST(Threads, PlatformObjectsOfTheirOwnOnEachThreadDrawAsOneThreadDoes) {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    std::vector<Pixels> expected;
    for (const Drawing& drawing : kDrawings) {
        expected.push_back(drawn(drawing));
        ASSERT_GT(expected.back().width, 0) << drawing.dpi << " dpi";
    }

    std::vector<int> mismatches(kThreads, 0);
    runTogether(kThreads, [&](int t) {
        const std::size_t count = expected.size();
        for (int round = 0; round < kRoundsPerThread; ++round) {
            for (std::size_t k = 0; k < count; ++k) {
                std::size_t i = (k + static_cast<std::size_t>(t)) % count;
                if (!(drawn(kDrawings[i]) == expected[i])) ++mismatches[static_cast<std::size_t>(t)];
            }
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;
    GdiplusShutdown(token);
}

}  // namespace
