// Synthetic labels whose grades follow from how they were made, each graded
// on every parameter (the lowest over the ten scan lines), the data read
// checked against ZXing's reading of the same image.
#include "decoders.h"
#include "grey_verification.h"
#include "synthetic_labels.h"

#include <kvra2/symbol.h>
#include <kvra2/verify.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// Every parameter's lowest grade over the lines; -1 in an expectation is
// not checked.
struct Grades {
    int decode = -1;
    int symbolContrast = -1;
    int minimumReflectance = -1;
    int minimumEdgeContrast = -1;
    int modulation = -1;
    int defects = -1;
    int decodability = -1;
    int quietZones = -1;
};

Grades lowestGrades(const kvra2_verification* verification) {
    Grades lowest{4, 4, 4, 4, 4, 4, 4, 4};
    for (size_t i = 0; i < kvra2_verification_line_count(verification); ++i) {
        kvra2_scan_line line{};
        kvra2_verification_line(verification, i, &line);
        lowest.decode = std::min(lowest.decode, line.grade_decode);
        lowest.symbolContrast = std::min(lowest.symbolContrast, line.grade_symbol_contrast);
        lowest.minimumReflectance = std::min(lowest.minimumReflectance, line.grade_minimum_reflectance);
        lowest.minimumEdgeContrast = std::min(lowest.minimumEdgeContrast, line.grade_minimum_edge_contrast);
        lowest.modulation = std::min(lowest.modulation, line.grade_modulation);
        lowest.defects = std::min(lowest.defects, line.grade_defects);
        lowest.decodability = std::min(lowest.decodability, line.grade_decodability);
        lowest.quietZones = std::min(lowest.quietZones, line.grade_quiet_zones);
    }
    return lowest;
}

bool anyCauseContains(const kvra2_verification* verification, const std::string& words) {
    for (size_t i = 0; i < kvra2_verification_cause_count(verification); ++i) {
        if (std::string(kvra2_verification_cause(verification, i)).find(words) != std::string::npos) return true;
    }
    return false;
}

GreyImage greyImage(const Reflectances& image) {
    GreyImage grey;
    grey.width = image.width;
    grey.height = image.height;
    grey.pixels = greyBytes(image);
    return grey;
}

// The two narrowest neighbours (a 1X bar beside a 1X space, wide elements
// around them) through a Gaussian of sigma and the aperture's disc: each
// peaks at erf(X / (2 sqrt(2) s)) of the full swing, s the two combined.
double narrowPairModulation(double modulePixels, double sigma, double apertureDiameter) {
    const double combined = std::sqrt(sigma * sigma + apertureDiameter * apertureDiameter / 16);
    return 2 * std::erf(modulePixels / (2 * std::sqrt(2.0) * combined)) - 1;
}

int modulationGradeOf(double modulation) {
    if (modulation >= 0.70) return 4;
    if (modulation >= 0.60) return 3;
    if (modulation >= 0.50) return 2;
    if (modulation >= 0.40) return 1;
    return 0;
}

struct GradeCase {
    const char* name;
    std::function<Reflectances()> make;
    Grades expected;
    int tolerance;      // grade steps; 1 where the aperture makes it borderline, said in `why`
    const char* cause;  // words a likely cause must hold, or nullptr
    const char* why;
    // ZXing reads rows and columns only: a symbol turned to an angle
    // between is compared with its reading of the label before the turn.
    bool zxingReadsUnturned = false;
};

const Reflectances& cleanLabel() {
    static const Reflectances label = renderLabel();
    return label;
}

// A wide bar (4 modules, from the start character's 2-1-1-4... pattern, the
// start B's first bar is 2) near the middle of the symbol, for a patch.
int middleOfWideElement(const Reflectances& image, bool bar, int row, int& width) {
    int best = -1;
    int bestWidth = 0;
    const int centre = image.width / 2;
    for (int x = 0; x < image.width;) {
        const bool dark = image.at(x, row) < 0.5F;
        int end = x;
        while (end < image.width && (image.at(end, row) < 0.5F) == dark) ++end;
        const BarsBox box = barsBox(image);
        if (dark == bar && x > box.left && end < box.right && end - x >= bestWidth &&
            (end - x > bestWidth || std::abs((x + end) / 2 - centre) < std::abs(best - centre))) {
            best = (x + end) / 2;
            bestWidth = end - x;
        }
        x = end;
    }
    width = bestWidth;
    return best;
}

Reflectances withDefect(bool inBar, float depth) {
    const Reflectances& label = cleanLabel();
    const BarsBox box = barsBox(label);
    int width = 0;
    const int row = (box.top + box.bottom) / 2;
    const int centre = middleOfWideElement(label, inBar, row, width);
    // One module wide, a fifth of the bar height, about the middle: lines 5
    // and 6 cross it.
    const int module = 6;
    const int height = (box.bottom - box.top) / 5;
    return withPatch(label, centre - module / 2, row - height / 2, module, height, inBar ? depth : 1 - depth);
}

LabelSpec widerBars(float dots) {
    LabelSpec spec;
    spec.barWidthReductionDots = -dots;
    spec.quietZoneModules = 11;
    return spec;
}

const Reflectances& photographedLabel() {
    // Wide quiet zones: the far side's modules are narrower than the mean X.
    static const Reflectances label = [] {
        LabelSpec spec;
        spec.quietZoneModules = 12;
        return photographed(blurred(renderLabel(spec), 0.7), 0.12, 0.75F);
    }();
    return label;
}

const GradeCase kCases[] = {
    {"whole_dots",
     [] { return cleanLabel(); },
     {4, 4, 4, 4, 4, 4, 4, 4},
     0,
     nullptr,
     "kvra2's render: sharp, black on white, whole dots"},
    {"grey_bars_b",
     [] { return withReflectances(cleanLabel(), 0.35F, 1); },
     {4, 3, 4, 4, 4, 4, 4, 4},
     0,
     "low symbol contrast",
     "symbol contrast 65 %"},
    {"grey_bars_c",
     [] { return withReflectances(cleanLabel(), 0.48F, 1); },
     {4, 2, 4, 4, 4, 4, 4, 4},
     0,
     "low symbol contrast",
     "symbol contrast 52 %, the bars still below half the ground"},
    {"light_bars",
     [] { return withReflectances(cleanLabel(), 0.45F, 0.85F); },
     {4, 2, 0, 4, 4, 4, 4, 4},
     0,
     "bars too light",
     "Rmax 0.85, Rmin 0.45: above half of Rmax"},
    {"blur_sigma_1",
     [] { return blurred(cleanLabel(), 1.0); },
     {4, 4, 4, 4, modulationGradeOf(narrowPairModulation(6, 1.0, 2.95)), 4, 4, 4},
     1,
     nullptr,
     "modulation of the narrowest pair from the Gaussian; borderline by the aperture's disc"},
    {"blur_sigma_2",
     [] { return blurred(cleanLabel(), 2.0); },
     {4, 4, 4, 4, modulationGradeOf(narrowPairModulation(6, 2.0, 2.95)), 4, -1, 4},
     1,
     "edges blurred",
     "modulation of the narrowest pair from the Gaussian; borderline by the aperture's disc"},
    {"blur_sigma_2_5",
     [] { return blurred(cleanLabel(), 2.5); },
     {4, 4, 4, 4, modulationGradeOf(narrowPairModulation(6, 2.5, 2.95)), 4, -1, 4},
     1,
     "edges blurred",
     "modulation of the narrowest pair from the Gaussian; borderline by the aperture's disc"},
    // Bars g modules wider leave every edge-to-similar-edge distance alone
    // and add 3g to the bars' sum: decodability 1 - 3g / 1.75. The quiet
    // zones are 11 X, for the last bar grows into the right one.
    {"bars_wider_1_dot",
     [] { return renderLabel(widerBars(1)); },
     {4, 4, 4, 4, 4, 4, 4, 4},
     0,
     "ink spread",
     "g = 1/6: 1 - 0.5 / 1.75 = 0.71, A"},
    {"bars_wider_2_dots",
     [] { return renderLabel(widerBars(2)); },
     {4, 4, 4, 4, 4, 4, 2, 4},
     0,
     "ink spread; use --bwr 0.17",
     "g = 1/3: 1 - 1 / 1.75 = 0.43, C"},
    {"bars_narrower_2_dots",
     [] { return renderLabel(widerBars(-2)); },
     {4, 4, 4, 4, 4, 4, 2, 4},
     0,
     "too narrow",
     "g = -1/3: 0.43, C"},
    {"void_in_bar",
     [] { return withDefect(true, 0.225F); },
     {4, 4, 4, 4, 4, 2, 4, 4},
     0,
     "void in a bar",
     "a light patch of 0.225 in a wide bar: defects 0.225, C"},
    {"spot_in_space",
     [] { return withDefect(false, 0.275F); },
     {4, 4, 4, 4, 4, 1, 4, 4},
     0,
     "spot in a space",
     "a dark patch 0.275 deep in a wide space: defects 0.275, D"},
    {"cropped_quiet_zone",
     [] {
         const Reflectances& l = cleanLabel();
         return croppedLeft(l, barsBox(l).left - 24);
     },
     {4, 4, 4, 4, 4, 4, 4, 0},
     0,
     "quiet zone too narrow",
     "4 X left of the start character"},
    {"turned_90",
     [] { return rotated(cleanLabel(), 90); },
     {4, 4, 4, 4, 4, 4, 4, 4},
     0,
     nullptr,
     "a quarter turn moves no pixel's value"},
    {"turned_7",
     [] { return rotated(cleanLabel(), 7); },
     {4, 4, 4, 4, 4, 4, 4, 4},
     1,
     nullptr,
     "resampled at an angle: its edges are blended over a pixel, borderline"},
    {"turned_30",
     [] { return rotated(cleanLabel(), 30); },
     {4, 4, 4, 4, 4, 4, 4, 4},
     1,
     nullptr,
     "resampled at an angle: its edges are blended over a pixel, borderline",
     true},
    {"turned_135",
     [] { return rotated(cleanLabel(), 135); },
     {4, 4, 4, 4, 4, 4, 4, 4},
     1,
     nullptr,
     "resampled at an angle, read from its far end: borderline",
     true},
    {"photographed",
     [] { return photographedLabel(); },
     {4, 4, 4, 4, -1, 4, 4, 4},
     1,
     nullptr,
     "keystone narrows the far modules, the light falls to 75 %: borderline"},
};

class SyntheticLabel : public ::testing::TestWithParam<GradeCase> {};

TEST_P(SyntheticLabel, GradesFollowFromConstruction) {
    const GradeCase& label = GetParam();
    SCOPED_TRACE(label.why);
    const Reflectances image = label.make();
    const Verification verification = verify(image);
    ASSERT_TRUE(kvra2_verification_found(verification.get())) << kvra2_verification_problem(verification.get());
    const Grades got = lowestGrades(verification.get());
    const auto expectGrade = [&](const char* parameter, int expected, int actual) {
        if (expected < 0) return;
        EXPECT_LE(std::abs(expected - actual), label.tolerance)
            << parameter << ": expected " << expected << ", got " << actual << "\n"
            << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
    };
    expectGrade("decode", label.expected.decode, got.decode);
    expectGrade("symbol contrast", label.expected.symbolContrast, got.symbolContrast);
    expectGrade("minimum reflectance", label.expected.minimumReflectance, got.minimumReflectance);
    expectGrade("minimum edge contrast", label.expected.minimumEdgeContrast, got.minimumEdgeContrast);
    expectGrade("modulation", label.expected.modulation, got.modulation);
    expectGrade("defects", label.expected.defects, got.defects);
    expectGrade("decodability", label.expected.decodability, got.decodability);
    expectGrade("quiet zones", label.expected.quietZones, got.quietZones);
    if (label.cause != nullptr) {
        EXPECT_TRUE(anyCauseContains(verification.get(), label.cause))
            << "no cause says '" << label.cause << "':\n"
            << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
    }
    const DecodedSymbol zxing = decodeWithZXing(greyImage(label.zxingReadsUnturned ? cleanLabel() : image));
    ASSERT_TRUE(zxing.found);
    size_t length = 0;
    const char* data = kvra2_verification_data(verification.get(), &length, nullptr);
    EXPECT_EQ(std::string(data, length), zxing.bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, SyntheticLabel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GradeCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(SyntheticLabelGrade, CleanRenderIsGradeFourWithItsApertureWritten) {
    const Verification verification = verify(cleanLabel());
    EXPECT_STREQ(kvra2_verification_grade_text(verification.get()), "4.0/10/660");
}

TEST(SyntheticLabelGrade, WithoutResolutionTheApertureIsInModules) {
    const Verification verification = verify(cleanLabel(), 0);
    EXPECT_STREQ(kvra2_verification_grade_text(verification.get()), "4.0/0.8X/660");
    EXPECT_EQ(kvra2_verification_size(verification.get(), nullptr, nullptr, nullptr), KVRA2_ERROR_DATA);
}

TEST(SyntheticLabelGrade, SymbolGradeIsTheMeanOfTheLines) {
    // The void crosses some lines only: they fall to C, the others stay A.
    const Verification verification = verify(withDefect(true, 0.225F));
    double sum = 0;
    const size_t count = kvra2_verification_line_count(verification.get());
    ASSERT_EQ(count, 10U);
    for (size_t i = 0; i < count; ++i) {
        kvra2_scan_line line{};
        kvra2_verification_line(verification.get(), i, &line);
        sum += line.grade;
    }
    EXPECT_DOUBLE_EQ(kvra2_verification_grade(verification.get()), sum / 10);
    EXPECT_GT(kvra2_verification_grade(verification.get()), 2);
    EXPECT_LT(kvra2_verification_grade(verification.get()), 4);
}

TEST(SyntheticLabelGrade, MeasuresGs1SizesAtTheResolution) {
    const Verification verification = verify(cleanLabel());
    double module = 0;
    double height = 0;
    double length = 0;
    ASSERT_EQ(kvra2_verification_size(verification.get(), &module, &height, &length), KVRA2_OK);
    EXPECT_NEAR(module, 0.508, 0.01);
    EXPECT_NEAR(height, 32, 0.2);
    int gs1 = 0;
    kvra2_verification_data(verification.get(), nullptr, &gs1);
    EXPECT_EQ(gs1, 1);
}

// Bars exactly GS1's least height in whole dots measure as that height, to
// the edge, and are not reported as short.
class BarsAtGs1Minimum : public ::testing::TestWithParam<float> {};

TEST_P(BarsAtGs1Minimum, MeasureTheirHeightAndPass) {
    LabelSpec spec;
    spec.dpi = GetParam();
    spec.barHeightMm = 31.75F;
    const Verification verification = verify(renderLabel(spec), spec.dpi);
    double height = 0;
    ASSERT_EQ(kvra2_verification_size(verification.get(), nullptr, &height, nullptr), KVRA2_OK);
    EXPECT_NEAR(height, 31.75, 0.005);
    EXPECT_FALSE(anyCauseContains(verification.get(), "31.750"))
        << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
}

INSTANTIATE_TEST_SUITE_P(WholeDots, BarsAtGs1Minimum, ::testing::Values(300.0F, 600.0F));

TEST(SyntheticLabelGrade, NarrowModuleIsFoundAgainstGs1Range) {
    LabelSpec spec;
    spec.moduleMm = 0.339F;  // 4 dots at 300 dpi: below GS1's 0.495 mm
    const Verification verification = verify(renderLabel(spec));
    ASSERT_TRUE(kvra2_verification_found(verification.get()));
    EXPECT_TRUE(anyCauseContains(verification.get(), "0.495"))
        << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
}

TEST(SyntheticLabelGrade, ExpectedDataIsCompared) {
    const std::vector<unsigned char> bytes = greyBytes(cleanLabel());
    for (const auto& [expected, match] : {std::pair<std::string, int>{"(00)106141411234567897", 1},
                                          std::pair<std::string, int>{"(00)106141411234567880", 0}}) {
        kvra2_verify_options* options = nullptr;
        kvra2_verify_options_create(&options);
        kvra2_verify_options_set_expected(options, expected.data(), expected.size());
        kvra2_verification* raw = nullptr;
        ASSERT_EQ(kvra2_verify_grey(bytes.data(), cleanLabel().width, cleanLabel().height,
                                    static_cast<size_t>(cleanLabel().width), options, &raw),
                  KVRA2_OK);
        const Verification verification(raw);
        kvra2_verify_options_destroy(options);
        EXPECT_EQ(kvra2_verification_expected(raw), match) << expected;
    }
}

TEST(SyntheticLabelGrade, ReportPictureIsAPng) {
    const Verification verification = verify(photographedLabel());
    unsigned char* png = nullptr;
    size_t length = 0;
    ASSERT_EQ(kvra2_verification_picture(verification.get(), &png, &length), KVRA2_OK);
    ASSERT_GT(length, 8U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(png), 8), "\x89PNG\r\n\x1a\n");
    // Kept in the build tree for a look.
    if (std::FILE* file = std::fopen("photographed-report.png", "wb")) {
        std::fwrite(png, 1, length, file);
        std::fclose(file);
    }
    kvra2_free(png);
}

TEST(SyntheticLabelGrade, GreyGroundWithoutSymbolIsNotFound) {
    Reflectances blank;
    blank.width = 200;
    blank.height = 100;
    blank.values.assign(20000, 0.9F);
    const Verification verification = verify(blank);
    EXPECT_FALSE(kvra2_verification_found(verification.get()));
    EXPECT_STREQ(kvra2_verification_problem(verification.get()), "no Code 128 symbol found");
    EXPECT_EQ(kvra2_verification_line_count(verification.get()), 0U);
}

}  // namespace
