// What the reports say of a graded symbol: grades compared with their
// thresholds on exact values, figures with the digits that keep them in
// their grade, a cause for each parameter below A, the quiet zones as far as
// they reach, the outcome a script acts on, and a picture that keeps its
// labels inside it.
#include "grey_verification.h"
#include "synthetic_labels.h"

#include "verify/iso_grades.h"
#include "verify/reflectance_image.h"

#include <kvra2/symbol.h>
#include <kvra2/verify.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> causes(const kvra2_verification* verification) {
    std::vector<std::string> all;
    for (size_t i = 0; i < kvra2_verification_cause_count(verification); ++i)
        all.emplace_back(kvra2_verification_cause(verification, i));
    return all;
}

std::string causeWith(const kvra2_verification* verification, const std::string& words) {
    for (const std::string& cause : causes(verification)) {
        if (cause.find(words) != std::string::npos) return cause;
    }
    return "";
}

// Over the lines that decode, or all of them.
kvra2_scan_line lowestLine(const kvra2_verification* verification, int kvra2_scan_line::*grade,
                           bool decodedOnly = false) {
    kvra2_scan_line lowest{};
    lowest.*grade = 5;
    for (size_t i = 0; i < kvra2_verification_line_count(verification); ++i) {
        kvra2_scan_line line{};
        kvra2_verification_line(verification, i, &line);
        if (decodedOnly && line.decoded == 0) continue;
        if (line.*grade < lowest.*grade) lowest = line;
    }
    return lowest;
}

const Reflectances& cleanLabel() {
    static const Reflectances label = renderLabel();
    return label;
}

// Bars of a grey level on a ground of 255: the symbol contrast is
// (255 - level) / 255, graded in whole numbers so that 40 % is exactly 40.
int contrastGradeOfLevel(int level) {
    const int percentTimes255 = (255 - level) * 100;
    if (percentTimes255 >= 70 * 255) return 4;
    if (percentTimes255 >= 55 * 255) return 3;
    if (percentTimes255 >= 40 * 255) return 2;
    if (percentTimes255 >= 20 * 255) return 1;
    return 0;
}

TEST(VerifyReport, SymbolContrastOnAThresholdMeetsIt) {
    struct ContrastCase {
        int barLevel;
        const char* shown;  // the text report's figure
    };
    const ContrastCase cases[] = {
        {153, "40.00 %"},  // 102/255: 40 % exactly, C
        {154, "39.61 %"},  // a grey level lighter: D
        {77, "69.80 %"},   // B
        {76, "70.20 %"},   // A
    };
    for (const ContrastCase& c : cases) {
        SCOPED_TRACE(c.barLevel);
        const Verification verification =
            verify(withReflectances(cleanLabel(), static_cast<float>(c.barLevel) / 255.0F, 1));
        ASSERT_TRUE(kvra2_verification_found(verification.get())) << kvra2_verification_problem(verification.get());
        const int expected = contrastGradeOfLevel(c.barLevel);
        EXPECT_EQ(lowestLine(verification.get(), &kvra2_scan_line::grade_symbol_contrast).grade_symbol_contrast,
                  expected);
        const std::string report = kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
        const char letter = "FDCBA"[expected];
        const std::size_t row = report.find("\nsymbol contrast ");
        ASSERT_NE(row, std::string::npos) << report;
        const std::string line = report.substr(row + 1, report.find('\n', row + 1) - row - 1);
        EXPECT_NE(line.find(std::string(" ") + c.shown + " "), std::string::npos) << line;
        EXPECT_EQ(line.back(), letter) << line;
        // The cause's words agree with the grade: none for an A.
        const std::string cause = causeWith(verification.get(), "symbol contrast");
        if (expected == 4) {
            EXPECT_EQ(cause, "");
        } else {
            EXPECT_NE(cause.find(std::string(", ") + letter + ";"), std::string::npos) << cause;
        }
    }
}

// A figure read back must grade as the value does: a value just below a
// threshold never shows as the threshold.
TEST(VerifyReport, FiguresNeverReadAcrossAThreshold) {
    struct FigureCase {
        double value;
        int decimals;
        int (*grade)(double);
        double shown;
        const char* figure;
    };
    const FigureCase cases[] = {
        {0.2465, 2, kvra2::decodabilityGrade, 1, "0.246"},  // F, not "0.25" (D)
        {0.25, 2, kvra2::decodabilityGrade, 1, "0.25"},
        {0.6199, 2, kvra2::decodabilityGrade, 1, "0.6199"},  // "0.62" and "0.620" are A
        {0.37, 2, kvra2::decodabilityGrade, 1, "0.37"},
        {0.1501, 2, kvra2::defectsGrade, 1, "0.1501"},  // B, "0.15" is A
        {0.14996, 2, kvra2::defectsGrade, 1, "0.15"},   // A either way
        {0.39996, 0, kvra2::symbolContrastGrade, 100, "39.996"},
        {0.4, 0, kvra2::symbolContrastGrade, 100, "40"},
        {0.39999998, 1, kvra2::symbolContrastGrade, 100, "40.0"},  // 102/255 as a float: C
        {0.6999, 2, kvra2::modulationGrade, 1, "0.6999"},
        {0.14999, 1, kvra2::minimumEdgeContrastGrade, 100, "14.999"},
        {0.149999, 1, kvra2::minimumEdgeContrastGrade, 100, "15.0"},  // within the tolerance: A,
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string figure = kvra2::gradedFigure(c.value, c.decimals, c.grade, c.shown);
        EXPECT_EQ(figure, c.figure);
        EXPECT_EQ(c.grade(std::stod(figure) / c.shown), c.grade(c.value));
    }
}

// Edges each moved by a random amount (the same along the whole bar, as a
// print head's uneven growth or a stepper's jitter draws them): sigma in X,
// drawn with partial pixels. Returns the root mean square of the element
// widths' errors as drawn.
double withEdgeJitter(const Reflectances& label, double sigmaModules, double modulePixels, Reflectances& jittered) {
    const BarsBox box = barsBox(label);
    const int row = (box.top + box.bottom) / 2;
    std::vector<double> edges;
    for (int x = 1; x < label.width; ++x) {
        if ((label.at(x, row) < 0.5F) != (label.at(x - 1, row) < 0.5F)) edges.push_back(x);
    }
    std::mt19937 random(20270104);
    const auto uniform = [&] { return (static_cast<double>(random()) + 0.5) / 4294967296.0; };
    double squares = 0;
    double previous = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Box-Muller from the engine's own numbers, the same everywhere.
        const double shift = sigmaModules * modulePixels * std::sqrt(-2 * std::log(uniform())) *
                             std::cos(2 * 3.14159265358979 * uniform());
        edges[i] += shift;
        if (i > 0) squares += (shift - previous) * (shift - previous);
        previous = shift;
    }
    jittered = label;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = 0; x < label.width; ++x) jittered.at(x, y) = 1;
        for (std::size_t i = 0; i + 1 < edges.size(); i += 2) {
            // A bar from edges[i] to edges[i + 1], partial pixels at its ends.
            for (int x = static_cast<int>(std::floor(edges[i])); x < static_cast<int>(std::ceil(edges[i + 1])); ++x) {
                const double covered = std::min<double>(x + 1, edges[i + 1]) - std::max<double>(x, edges[i]);
                jittered.at(x, y) = static_cast<float>(1 - covered);
            }
        }
    }
    return std::sqrt(squares / static_cast<double>(edges.size() - 1)) / modulePixels;
}

TEST(VerifyReport, UnevenEdgesAreNamedWithTheSpreadOfWidths) {
    Reflectances jittered;
    const double drawn = withEdgeJitter(cleanLabel(), 0.08, 6, jittered);
    const Verification verification = verify(jittered);
    ASSERT_TRUE(kvra2_verification_found(verification.get())) << kvra2_verification_problem(verification.get());
    const kvra2_scan_line lowest = lowestLine(verification.get(), &kvra2_scan_line::grade_decodability);
    ASSERT_LT(lowest.grade_decodability, 4) << "the jitter should cost decodability";
    const std::string cause = causeWith(verification.get(), "uneven element widths");
    ASSERT_NE(cause, "") << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
    EXPECT_NE(cause.find("edge jitter or uneven print growth"), std::string::npos) << cause;
    double spread = 0;
    ASSERT_EQ(std::sscanf(cause.c_str(), "uneven element widths (spread %lf X", &spread), 1) << cause;
    // Each character's own module and growth are taken out, which takes a
    // little of the drawn spread with them.
    EXPECT_NEAR(spread, drawn, 0.3 * drawn) << cause;
    // The clean label's widths do not stray.
    const Verification clean = verify(cleanLabel());
    EXPECT_EQ(causeWith(clean.get(), "uneven element widths"), "");
}

// Every parameter below A on some line has a cause that names it; a line
// that does not decode has a cause of its own, whatever else it grades.
TEST(VerifyReport, EveryGradeBelowAHasACause) {
    Reflectances jittered;
    withEdgeJitter(cleanLabel(), 0.08, 6, jittered);
    const BarsBox box = barsBox(cleanLabel());
    struct CauseCase {
        const char* name;
        Reflectances image;
    };
    const CauseCase cases[] = {
        {"grey_bars", withReflectances(cleanLabel(), 0.48F, 1)},
        {"light_bars", withReflectances(cleanLabel(), 0.45F, 0.85F)},
        {"blurred", blurred(cleanLabel(), 2.2)},
        {"jittered", jittered},
        // A void in the start character's first bar (two modules), across
        // lines 2 and 3, clear of the middle the symbol is found from.
        {"void", withPatch(cleanLabel(), box.left + 3, box.top + (box.bottom - box.top) / 5, 6,
                           (box.bottom - box.top) / 5, 0.4F)},
        {"cropped", croppedLeft(cleanLabel(), 30)},
    };
    struct Parameter {
        int kvra2_scan_line::*grade;
        const char* words;
    };
    const Parameter parameters[] = {
        {&kvra2_scan_line::grade_symbol_contrast, "symbol contrast"},
        {&kvra2_scan_line::grade_minimum_reflectance, "bars too light"},
        {&kvra2_scan_line::grade_minimum_edge_contrast, "edge"},
        {&kvra2_scan_line::grade_modulation, "modulation"},
        {&kvra2_scan_line::grade_defects, "defects"},
        {&kvra2_scan_line::grade_decodability, "decodability"},
        {&kvra2_scan_line::grade_quiet_zones, "quiet zone"},
        {&kvra2_scan_line::grade_decode, "do not decode"},
    };
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Verification verification = verify(c.image);
        ASSERT_TRUE(kvra2_verification_found(verification.get())) << kvra2_verification_problem(verification.get());
        ASSERT_LT(kvra2_verification_grade(verification.get()), 4) << "each case is below A";
        for (const Parameter& parameter : parameters) {
            const bool decode = parameter.grade == &kvra2_scan_line::grade_decode;
            if (lowestLine(verification.get(), parameter.grade, !decode).*parameter.grade >= 4) continue;
            EXPECT_NE(causeWith(verification.get(), parameter.words), "")
                << parameter.words << "\n"
                << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
        }
    }
}

// The quiet zone is measured to the first print beyond it or to the
// image's edge, not to where the graded lines stop (10.5 X out).
TEST(VerifyReport, QuietZonesReadAsFarAsTheyReach) {
    struct QuietCase {
        float quietZone;  // as rendered, to the image's edges
        int markAt;       // a dark mark this many X left of the bars, or 0
        double left;
        double right;
    };
    const QuietCase cases[] = {
        {10, 0, 10, 10}, {12, 0, 12, 12}, {25, 0, 25, 25}, {30, 13, 13, 30}, {8, 0, 8, 8},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.quietZone);
        LabelSpec spec;
        spec.quietZoneModules = c.quietZone;
        Reflectances label = renderLabel(spec);
        if (c.markAt > 0) {
            const BarsBox box = barsBox(label);
            label = withPatch(label, box.left - c.markAt * 6 - 6, 0, 6, label.height, 0);
        }
        const Verification verification = verify(label);
        ASSERT_TRUE(kvra2_verification_found(verification.get()));
        for (size_t i = 0; i < kvra2_verification_line_count(verification.get()); ++i) {
            kvra2_scan_line line{};
            kvra2_verification_line(verification.get(), i, &line);
            // Within a sample (an eighth of X) and the aperture's blur.
            EXPECT_NEAR(line.quiet_zone_left, c.left, 0.25) << i;
            EXPECT_NEAR(line.quiet_zone_right, c.right, 0.25) << i;
            EXPECT_EQ(line.grade_quiet_zones, c.quietZone >= 10 && (c.markAt == 0 || c.markAt >= 10) ? 4 : 0);
        }
    }
}

TEST(VerifyReport, OutcomeSaysWhatAScriptDoes) {
    const Verification good = verify(cleanLabel());
    const Verification grey = verify(withReflectances(cleanLabel(), 0.48F, 1));           // C, 2.0
    const Verification lightBars = verify(withReflectances(cleanLabel(), 0.45F, 0.85F));  // F
    Reflectances blank;
    blank.width = 64;
    blank.height = 32;
    blank.values.assign(64 * 32, 1);
    const Verification none = verify(blank);
    kvra2_verification* unreadable = nullptr;
    EXPECT_EQ(kvra2_verify_file("no-such-file.png", nullptr, &unreadable), KVRA2_ERROR_DATA);
    const Verification unreadableOwned(unreadable);
    struct OutcomeCase {
        const kvra2_verification* verification;
        double minimumGrade;
        int outcome;
    };
    const OutcomeCase cases[] = {
        {good.get(), 3.5, KVRA2_VERIFY_MET},        {grey.get(), 1.5, KVRA2_VERIFY_MET},
        {grey.get(), 2.0, KVRA2_VERIFY_MET},        {grey.get(), 2.5, KVRA2_VERIFY_BELOW},
        {lightBars.get(), 0.5, KVRA2_VERIFY_BELOW}, {lightBars.get(), 0, KVRA2_VERIFY_MET},
        {none.get(), 0, KVRA2_VERIFY_NOT_FOUND},    {unreadable, 0, KVRA2_VERIFY_UNREADABLE},
    };
    for (const OutcomeCase& c : cases) {
        int outcome = -1;
        EXPECT_EQ(kvra2_verification_outcome(c.verification, c.minimumGrade, &outcome), KVRA2_OK);
        EXPECT_EQ(outcome, c.outcome) << c.minimumGrade << " " << kvra2_verification_grade(c.verification);
    }
    int outcome = -1;
    EXPECT_EQ(kvra2_verification_outcome(nullptr, 1.5, &outcome), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_verification_outcome(good.get(), 1.5, nullptr), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_verification_outcome(good.get(), 4.5, &outcome), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_verification_outcome(good.get(), std::nan(""), &outcome), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(outcome, -1);
}

// A label filling the picture's width puts the lines' ends at its right
// edge, and a long cause runs past it: neither may be cut, so the picture's
// last columns stay white.
TEST(VerifyReport, PictureKeepsItsLabelsAndCausesInside) {
    Reflectances jittered;
    withEdgeJitter(cleanLabel(), 0.08, 6, jittered);
    const Verification verification = verify(blurred(jittered, 1.5));
    ASSERT_TRUE(kvra2_verification_found(verification.get()));
    ASSERT_GT(kvra2_verification_cause_count(verification.get()), 1U);
    unsigned char* png = nullptr;
    size_t length = 0;
    ASSERT_EQ(kvra2_verification_picture(verification.get(), &png, &length), KVRA2_OK);
    const std::string path = "picture-inside.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png), static_cast<std::streamsize>(length));
    kvra2_free(png);
    kvra2::ReflectanceImage picture;
    std::string problem;
    ASSERT_TRUE(kvra2::loadReflectanceImage(path, picture, problem)) << problem;
    std::remove(path.c_str());
    int inked = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = picture.width - 6; x < picture.width; ++x) inked += picture.at(x, y) < 0.9F ? 1 : 0;
    }
    EXPECT_EQ(inked, 0);
}

}  // namespace
