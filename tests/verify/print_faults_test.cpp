// Print-head faults drawn into kvra2's own render at a thermal printer's
// resolution: a dot row or column of no ink (a dead element, running across
// the bars of a label printed ladder and along them when picket fence) and
// one lighter than the rest. Each is found where it was drawn, in dots, and
// the bars keep their height.
#include "grey_verification.h"
#include "synthetic_labels.h"
#include "verify/print_line_faults.h"

#include <kvra2/verify.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

namespace {

constexpr float kBarHeightMm = 25;

LabelSpec labelAt(float dpi, bool text = false) {
    LabelSpec spec;
    spec.dpi = dpi;
    spec.moduleMm = 3 * 25.4F / dpi;  // 3 dots
    spec.barHeightMm = kBarHeightMm;
    spec.text = text;
    return spec;
}

double barHeightMm(const kvra2_verification* verification) {
    double module = 0;
    double height = 0;
    double length = 0;
    EXPECT_EQ(kvra2_verification_size(verification, &module, &height, &length), KVRA2_OK);
    return height;
}

// The head prints a dot row or column at a reflectance: only the ink it
// lays is changed, so a white ground stays white.
Reflectances withDotLine(const Reflectances& image, bool column, int at, float reflectance) {
    Reflectances changed = image;
    const int count = column ? image.height : image.width;
    for (int i = 0; i < count; ++i) {
        float& value = column ? changed.at(at, i) : changed.at(i, at);
        if (value < 0.5F) value = reflectance;
    }
    return changed;
}

// The middle of the widest bar nearest the symbol's centre on its middle row.
int widestBarMiddle(const Reflectances& image) {
    const BarsBox box = barsBox(image);
    const int row = (box.top + box.bottom) / 2;
    int best = -1;
    int bestWidth = 0;
    for (int x = box.left; x < box.right;) {
        const bool dark = image.at(x, row) < 0.5F;
        int end = x;
        while (end < box.right && (image.at(end, row) < 0.5F) == dark) ++end;
        const int middle = (x + end) / 2;
        const int centre = image.width / 2;
        if (dark &&
            (end - x > bestWidth || (end - x == bestWidth && std::abs(middle - centre) < std::abs(best - centre)))) {
            best = middle;
            bestWidth = end - x;
        }
        x = end;
    }
    return best;
}

struct FaultCase {
    const char* name;
    float dpi;
    bool alongBars;     // a column of dots (picket fence), else a row (ladder)
    float reflectance;  // 1 no ink, else a lighter line
    // Where across the bars a row is drawn, as a share of their height from
    // the top: 2/3 is where the bars used to be taken to end.
    double rowAt;
    const char* words;  // the report's name for it
};

const FaultCase kFaultCases[] = {
    {"ladder_dead_element_203", 203, false, 1, 2.0 / 3, "dead print element"},
    {"ladder_dead_element_300", 300, false, 1, 2.0 / 3, "dead print element"},
    {"ladder_dead_element_near_top_300", 300, false, 1, 0.2, "dead print element"},
    {"ladder_weak_element_203", 203, false, 0.4F, 0.45, "weak print element"},
    {"picket_fence_weak_element_300", 300, true, 0.4F, 0, "weak print element"},
    {"picket_fence_weak_element_203", 203, true, 0.35F, 0, "weak print element"},
};

class PrintFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PrintFault, IsFoundAtItsDotAndTheBarsKeepTheirHeight) {
    const FaultCase& fault = GetParam();
    const Reflectances clean = renderLabel(labelAt(fault.dpi));
    const BarsBox box = barsBox(clean);
    const int at =
        fault.alongBars ? widestBarMiddle(clean) : box.top + static_cast<int>(fault.rowAt * (box.bottom - box.top));
    const Verification verification = verify(withDotLine(clean, fault.alongBars, at, fault.reflectance), fault.dpi);
    ASSERT_TRUE(kvra2_verification_found(verification.get())) << kvra2_verification_problem(verification.get());
    EXPECT_NEAR(barHeightMm(verification.get()), kBarHeightMm, 25.4 / fault.dpi);
    ASSERT_EQ(kvra2_verification_print_fault_count(verification.get()), 1U)
        << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
    kvra2_print_fault found{};
    ASSERT_EQ(kvra2_verification_print_fault(verification.get(), 0, &found), KVRA2_OK);
    EXPECT_EQ(found.white, fault.reflectance == 1 ? 1 : 0);
    EXPECT_EQ(found.along_bars, fault.alongBars ? 1 : 0);
    EXPECT_EQ(found.from_top, fault.alongBars ? 0 : 1);
    EXPECT_EQ(found.dot, at);
    EXPECT_NEAR(found.position, at + 0.5, 0.25);
    // The render is at the head's resolution: a dot a pixel, the element
    // the dot's index.
    EXPECT_EQ(found.head_dpi, fault.dpi);
    EXPECT_EQ(found.element, at);
    EXPECT_NEAR(found.width, 1, 0.3);
    const std::string text = kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
    EXPECT_NE(text.find(fault.words), std::string::npos) << text;
    EXPECT_NE(text.find("element " + std::to_string(at)), std::string::npos) << text;
    const std::string json = kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_JSON);
    EXPECT_NE(json.find("\"dot\":" + std::to_string(at)), std::string::npos) << json;
}

INSTANTIATE_TEST_SUITE_P(Table, PrintFault, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& param) {
                             return std::string(param.param.name);
                         });

// Turned on the scanner's glass the line crosses rows of pixels and is
// spread over them, yet reads as a white line where it lies.
TEST(PrintFaultAtAnAngle, IsStillADeadElementWhereItLies) {
    constexpr float kDpi = 300;
    constexpr double kDegrees = 7;
    const Reflectances clean = renderLabel(labelAt(kDpi));
    const BarsBox box = barsBox(clean);
    const int row = box.top + (box.bottom - box.top) * 2 / 3;
    const Reflectances turned = rotated(withDotLine(clean, false, row, 1), kDegrees);
    const Verification verification = verify(turned, kDpi);
    ASSERT_TRUE(kvra2_verification_found(verification.get())) << kvra2_verification_problem(verification.get());
    EXPECT_NEAR(barHeightMm(verification.get()), kBarHeightMm, 2 * 25.4 / kDpi);
    ASSERT_EQ(kvra2_verification_print_fault_count(verification.get()), 1U)
        << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
    kvra2_print_fault found{};
    kvra2_verification_print_fault(verification.get(), 0, &found);
    EXPECT_EQ(found.white, 1);
    EXPECT_EQ(found.along_bars, 0);
    EXPECT_EQ(found.from_top, 1);
    // The line's middle, at the symbol's, turned as rotated() turns pixels.
    const double angle = kDegrees * M_PI / 180;
    const double dx = (box.left + box.right - 1) / 2.0 - (clean.width - 1) / 2.0;
    const double dy = row - (clean.height - 1) / 2.0;
    const double y = (turned.height - 1) / 2.0 + dx * std::sin(angle) + dy * std::cos(angle) + 0.5;
    EXPECT_NEAR(found.position, y, 1.5);
}

// A clean label, with its text under the bars or without: nothing found,
// the bars their own height (not reaching into the text), the grade A.
class CleanLabel : public ::testing::TestWithParam<std::tuple<float, bool>> {};

TEST_P(CleanLabel, HasNoFaultAndItsBarHeight) {
    const auto [dpi, text] = GetParam();
    const Verification verification = verify(renderLabel(labelAt(dpi, text)), dpi);
    ASSERT_TRUE(kvra2_verification_found(verification.get()));
    EXPECT_EQ(kvra2_verification_print_fault_count(verification.get()), 0U)
        << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
    EXPECT_NEAR(barHeightMm(verification.get()), kBarHeightMm, 25.4 / dpi);
    EXPECT_DOUBLE_EQ(kvra2_verification_grade(verification.get()), 4.0);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, CleanLabel,
                         ::testing::Combine(::testing::Values(203.0F, 300.0F), ::testing::Bool()));

kvra2::ReflectanceImage imageOf(const Reflectances& label) {
    kvra2::ReflectanceImage image;
    image.width = label.width;
    image.height = label.height;
    image.reflectance = label.values;
    return image;
}

// The bars as the render drew them, read along their middle row.
kvra2::BarsArea barsOf(const Reflectances& label, double modulePixels) {
    const BarsBox box = barsBox(label);
    kvra2::BarsArea bars;
    const double middle = (box.top + box.bottom) / 2.0;
    bars.start = {static_cast<double>(box.left), middle};
    bars.end = {static_cast<double>(box.right), middle};
    bars.across = {0, 1};
    bars.down = middle - box.top;
    bars.up = box.bottom - middle;
    bars.modulePixels = modulePixels;
    return bars;
}

// A dead element of a head printing picket fence splits a bar from end to
// end, which the scan lines read as two bars: the symbol may then not be
// found. Wherever the bars are known, the split is named.
class DeadElementAlongTheBars : public ::testing::TestWithParam<float> {};

TEST_P(DeadElementAlongTheBars, IsFoundAtItsColumnWhereTheBarsAre) {
    const float dpi = GetParam();
    const Reflectances clean = renderLabel(labelAt(dpi));
    const int column = widestBarMiddle(clean);
    kvra2::ReflectanceImage image = imageOf(withDotLine(clean, true, column, 1));
    const kvra2::BarsArea bars = barsOf(clean, 3);
    const std::vector<kvra2::PrintLineFault> faults = kvra2::findPrintLineFaults(image, bars, dpi);
    ASSERT_EQ(faults.size(), 1U);
    EXPECT_TRUE(faults[0].white);
    EXPECT_TRUE(faults[0].alongBars);
    EXPECT_FALSE(faults[0].fromTop);
    EXPECT_EQ(faults[0].dot, column);
    EXPECT_EQ(faults[0].element, column);
    EXPECT_NEAR(faults[0].widthPixels, 1, 0.3);
    const std::string text = kvra2::printLineFaultText(faults[0], dpi);
    EXPECT_NE(text.find("dead print element (element " + std::to_string(column)), std::string::npos) << text;
    EXPECT_NE(text.find("picket fence"), std::string::npos) << text;
    // Not the spaces a module wide.
    image.reflectance = clean.values;
    EXPECT_TRUE(kvra2::findPrintLineFaults(image, bars, dpi).empty());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, DeadElementAlongTheBars, ::testing::Values(203.0F, 300.0F));

// Bars a dot wider in a 2-dot module leave the narrowest spaces a dot wide,
// as narrow as a dead element's line: the spaces a decoded line read are
// spaces.
TEST(InkSpread, NarrowsSpacesWithoutAPrintFault) {
    LabelSpec spec = labelAt(203);
    spec.moduleMm = 2 * 25.4F / 203;
    spec.barWidthReductionDots = -1;
    const Reflectances label = renderLabel(spec);
    kvra2::BarsArea bars = barsOf(label, 2);
    const int row = static_cast<int>(bars.start.y);
    for (int x = static_cast<int>(bars.start.x); x < static_cast<int>(bars.end.x);) {
        int end = x;
        while (end < label.width && (label.at(end, row) < 0.5F) == (label.at(x, row) < 0.5F)) ++end;
        if (label.at(x, row) >= 0.5F) bars.spaces.emplace_back(x - bars.start.x, end - bars.start.x);
        x = end;
    }
    EXPECT_TRUE(kvra2::findPrintLineFaults(imageOf(label), bars, 203).empty());
}

TEST(PrintFaultCalls, RefuseNullAndAnIndexPastTheCount) {
    kvra2_print_fault fault{};
    EXPECT_EQ(kvra2_verification_print_fault_count(nullptr), 0U);
    EXPECT_EQ(kvra2_verification_print_fault(nullptr, 0, &fault), KVRA2_ERROR_ARGUMENT);
    const Verification verification = verify(renderLabel(labelAt(300)), 300);
    EXPECT_EQ(kvra2_verification_print_fault(verification.get(), 0, &fault), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_verification_print_fault(verification.get(), 0, nullptr), KVRA2_ERROR_ARGUMENT);
}

}  // namespace
