// Once the settings are set, KVRA2createCode calls may overlap: each copies
// the settings into a request of its own and runs the reentrant core, so
// that eight threads rendering at once get, pixel for pixel, what one
// thread gets. Run under ThreadSanitizer as well (./test's tsan stage).
#include "kvra2.h"
#include "run_together.h"
#include "thread_pixels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRoundsPerThread = 2;
const float kResolutions[] = {96, 203, 299.9f, 300, 600};

struct Settings {
    const char* name;
    const char* data;
    bool gs1;
    bool text;
    float moduleWidth;
    float textSize;
    const char* font;
};

// Plain and GS1 data, with and without the text line, in fonts found and
// missing, and below and above 300 dpi, where blending stops.
const Settings kSettings[] = {
    {"Defaults", nullptr, false, true, 0.5f, 12, nullptr},
    {"Gs1WithText", "(01)09501101530003(10)AB1", true, true, 0.33f, 8, "DejaVu Sans"},
    {"NoText", "~013abc~999123456", false, false, 0.25f, 12, nullptr},
    {"MissingFont", "kvra2 0123", false, true, 0.4f, 10, "No Such Family"},
};

void apply(const Settings& settings) {
    KVRA2resetToDefaults();
    std::string data = settings.data != nullptr ? settings.data : "";
    std::string font = settings.font != nullptr ? settings.font : "";
    if (settings.data != nullptr) KVRA2setDataToEncode(data.data());
    if (settings.font != nullptr) KVRA2setHumanReadableFont(font.data());
    KVRA2setGs1(settings.gs1);
    KVRA2setHumanReadable(settings.text);
    KVRA2setModuleWidth(settings.moduleWidth);
    KVRA2setHumanReadableSize(settings.textSize);
}

Pixels renderedAt(float dpi) {
    std::unique_ptr<Gdiplus::Bitmap> bitmap(KVRA2createCode(dpi));
    return pixelsOf(bitmap.get());
}

class ConcurrentCreateCode : public ::testing::TestWithParam<Settings> {};

TEST_P(ConcurrentCreateCode, EightThreadsRenderAsOneDoes) {
    apply(GetParam());
    std::vector<Pixels> expected;
    for (float dpi : kResolutions) {
        expected.push_back(renderedAt(dpi));
        ASSERT_GT(expected.back().width, 0) << dpi << " dpi";
    }

    std::vector<int> mismatches(kThreads, 0);
    runTogether(kThreads, [&](int t) {
        const std::size_t count = expected.size();
        for (int round = 0; round < kRoundsPerThread; ++round) {
            for (std::size_t k = 0; k < count; ++k) {
                std::size_t i = (k + static_cast<std::size_t>(t)) % count;  // each thread its own order
                if (!(renderedAt(kResolutions[i]) == expected[i])) ++mismatches[static_cast<std::size_t>(t)];
            }
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

INSTANTIATE_TEST_SUITE_P(Threads, ConcurrentCreateCode, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<Settings>& each) { return std::string(each.param.name); });

}  // namespace
