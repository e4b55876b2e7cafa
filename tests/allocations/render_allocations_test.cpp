// Once the fonts are found and their glyphs rendered, a render allocates
// only what it hands on or must have: the module string (the prepared text
// and the symbol characters are worked out on the stack) and the bitmap.
#include "allocation_counter.h"
#include "installed_fonts.h"
#include "kvra2.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct RenderCase {
    const char* name;
    const char* data;
    bool gs1;
    bool humanReadable;
    float dpi;
};

const RenderCase kCases[] = {
    {"DefaultSymbol300dpi", "Code 128", false, true, 300},
    {"WithoutText300dpi", "Code 128", false, false, 300},
    {"AntiAliased203dpi", "Code 128", false, true, 203},
    {"Gs1WithText600dpi", "(01)09501101530003(10)LOT42", true, true, 600},
    {"LongText96dpi", "Order 4711 / lot 42 / 2026-12-22 ~013 0123456789012345", false, true, 96},
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class RenderAllocationsTest : public ::testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override { KVRA2resetToDefaults(); }
    void TearDown() override { KVRA2resetToDefaults(); }
};

// What one render allocates, with the bitmap deleted again.
AllocationCount countRender(float dpi) {
    startCountingAllocations();
    Gdiplus::Bitmap* bitmap = KVRA2createCode(dpi);
    AllocationCount counted = stopCountingAllocations();
    EXPECT_NE(bitmap, nullptr);
    delete bitmap;
    return counted;
}

std::string describe(const AllocationCount& counted) {
    std::string sizes;
    for (std::size_t bytes : counted.sizes) sizes += std::to_string(bytes) + " ";
    return std::to_string(counted.calls) + " allocations, sizes " + sizes;
}

// The module string, and the bitmap's pixels (the platform keeps the memory
// of its objects, the bitmap's among them, for reuse).
constexpr int kEncoderBuffers = 1;
constexpr int kBitmapAllocations = 1;

TEST_P(RenderAllocationsTest, OnlyTheBuffersAndTheBitmapOnceWarm) {
    const RenderCase& c = GetParam();
    std::string data = c.data;
    KVRA2setDataToEncode(data.data());
    KVRA2setGs1(c.gs1);
    KVRA2setHumanReadable(c.humanReadable);
    countRender(c.dpi);  // finds the fonts and renders the glyphs
    AllocationCount counted = countRender(c.dpi);
    EXPECT_EQ(counted.calls, kEncoderBuffers + kBitmapAllocations) << describe(counted);
}

INSTANTIATE_TEST_SUITE_P(Renders, RenderAllocationsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RenderCase>& test) { return test.param.name; });

// An installed family named in the settings is found again on every call;
// that too allocates nothing once its glyphs are known.
TEST(RenderAllocations, NamedInstalledFamily) {
    std::string family = bestSansSerifFamily();
    if (family.empty()) GTEST_SKIP() << "no sans-serif family installed";
    KVRA2resetToDefaults();
    KVRA2setHumanReadableFont(family.data());
    countRender(300);
    AllocationCount counted = countRender(300);
    EXPECT_EQ(counted.calls, kEncoderBuffers + kBitmapAllocations) << describe(counted);
    KVRA2resetToDefaults();
}

}  // namespace
