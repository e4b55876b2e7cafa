// Thousands of symbols rendered and deleted, in both modes, with and
// without the text line, in several fonts and at several resolutions:
// nothing leaks (LeakSanitizer checks at exit in the sanitized build), and
// the heap in use does not grow once the font caches are warm.
#include "heap_in_use.h"
#include "kvra2.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Data {
    const char* text;
    bool gs1;
};

const Data kData[] = {
    {"Code 128", false},
    {"ab~013~010CD-12345678-xyz", false},
    {"\xC4\xD6\xDC \xE4\xF6\xFC", false},
    {"(01)12345678901231(10)ABC123(21)XYZ", true},
    {"(21)X(8004)Y(10)Z", true},
};
// The fallback family serves for a name that is not installed.
const char* const kFonts[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "No Such Family"};
const float kResolutions[] = {96, 150, 203, 300};
constexpr int kDataCount = sizeof kData / sizeof kData[0];
constexpr int kFontCount = sizeof kFonts / sizeof kFonts[0];
constexpr int kResolutionCount = sizeof kResolutions / sizeof kResolutions[0];
constexpr int kCombinations = kDataCount * 2 * kFontCount * kResolutionCount;

constexpr int kFirstCount = 1000;
constexpr int kTotalCount = 4000;

// Renders combination n (of kCombinations, taken in turn) and deletes it.
void renderAndDelete(int n) {
    const Data& data = kData[n % kDataCount];
    n /= kDataCount;
    bool humanReadable = n % 2 == 0;
    n /= 2;
    std::string font = kFonts[n % kFontCount];
    float dpi = kResolutions[n / kFontCount % kResolutionCount];

    std::string text = data.text;
    KVRA2setDataToEncode(text.data());
    KVRA2setGs1(data.gs1);
    KVRA2setHumanReadable(humanReadable);
    KVRA2setHumanReadableFont(font.data());
    std::unique_ptr<Gdiplus::Bitmap> bitmap(KVRA2createCode(dpi));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    // The corner lies in the white margin.
    Gdiplus::Color corner;
    ASSERT_EQ(bitmap->GetPixel(0, 0, &corner), Gdiplus::Ok);
    EXPECT_EQ(corner.GetValue(), 0xFFFFFFFFu);
}

TEST(Leaks, HeapStaysFlatOverThousandsOfSymbols) {
    KVRA2resetToDefaults();
    // The process-wide font caches fill on first use of each face and size.
    for (int n = 0; n < kCombinations; ++n) renderAndDelete(n);

    std::size_t afterFirst = 0;
    for (int n = 0; n < kTotalCount; ++n) {
        renderAndDelete(n);
        if (HasFatalFailure()) return;
        if (n + 1 == kFirstCount) afterFirst = heapInUse();
    }
    std::size_t afterLast = heapInUse();
    KVRA2resetToDefaults();
    EXPECT_LE(afterLast, afterFirst) << "the heap grew by " << afterLast - afterFirst << " bytes";
}

}  // namespace
