// Print defects a verifier exists for, made from numbers on kvra2's own
// 600 dpi label: each is found, measured and graded, the grade and the
// failing parameter within one grade step of a small reference written
// here from the ISO/IEC 15416 definitions (scan reflectance profiles
// through a disc of 10 mil, SC, Rmin, ECmin, MOD, defects, decode and
// decodability), not from kvra2's code.
#include "grey_verification.h"
#include "synthetic_labels.h"

#include <kvra2/verify.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDpi = 600;
constexpr double kModule = 12;           // dots: 0.508 mm at 600 dpi
constexpr double kApertureDiameter = 6;  // 10 mil at 600 dpi

const Reflectances& cleanLabel() {
    static const Reflectances label = [] {
        LabelSpec spec;
        spec.dpi = kDpi;
        // Bars that spread grow into the quiet zones: a module to spare.
        spec.quietZoneModules = 11;
        return renderLabel(spec);
    }();
    return label;
}

// ---- the reference ----

struct Element {
    bool bar = false;
    double start = 0;
    double end = 0;
    double reflectance = 0;  // a bar's lowest, a space's highest
    double nonUniformity = 0;
};

struct ReferenceLine {
    int grade = 0;
    std::array<int, 7> grades{};  // decode, SC, Rmin, ECmin, MOD, defects, decodability
};

const char* const kParameterNames[] = {"decode",     "symbol contrast", "minimum reflectance", "edge contrast",
                                       "modulation", "defects",         "decodability"};

int bandGrade(double value, std::array<double, 4> lowestOfEach) {
    for (int grade = 4; grade >= 1; --grade) {
        if (value >= lowestOfEach[4 - grade]) return grade;
    }
    return 0;
}

// The mean of the pixels whose centres lie within the disc about (x, y).
std::vector<double> referenceProfile(const Reflectances& image, double y) {
    const double radius = kApertureDiameter / 2;
    std::vector<double> profile;
    for (int x = 0; x < image.width; ++x) {
        const double cx = x + 0.5;
        double sum = 0;
        int count = 0;
        for (int py = static_cast<int>(std::floor(y - radius)); py <= static_cast<int>(std::ceil(y + radius)); ++py) {
            for (int px = x - 4; px <= x + 4; ++px) {
                const double dx = px + 0.5 - cx;
                const double dy = py + 0.5 - y;
                if (dx * dx + dy * dy > radius * radius) continue;
                const int qx = std::clamp(px, 0, image.width - 1);
                const int qy = std::clamp(py, 0, image.height - 1);
                sum += image.at(qx, qy);
                ++count;
            }
        }
        profile.push_back(sum / count);
    }
    return profile;
}

std::vector<Element> elementsOf(const std::vector<double>& profile, double threshold) {
    std::vector<Element> elements;
    std::size_t from = 0;
    for (std::size_t i = 1; i <= profile.size(); ++i) {
        const bool bar = profile[from] < threshold;
        if (i < profile.size() && (profile[i] < threshold) == bar) continue;
        Element element;
        element.bar = bar;
        element.start = elements.empty() ? 0 : elements.back().end;
        element.end = i == profile.size() ? static_cast<double>(i)
                                          : static_cast<double>(i - 1) +
                                                (threshold - profile[i - 1]) / (profile[i] - profile[i - 1]) + 0.5;
        double low = 2;
        double high = -1;
        // The element's inner extremes: the highest peak less the lowest
        // valley, its edges' ramps left out.
        double peak = -1;
        double valley = 2;
        for (std::size_t k = from; k < i; ++k) {
            low = std::min(low, profile[k]);
            high = std::max(high, profile[k]);
            if (k == from || k + 1 >= i) continue;
            if (profile[k] > profile[k - 1] && profile[k] >= profile[k + 1]) peak = std::max(peak, profile[k]);
            if (profile[k] < profile[k - 1] && profile[k] <= profile[k + 1]) valley = std::min(valley, profile[k]);
        }
        element.reflectance = bar ? low : high;
        if (bar && peak >= 0) element.nonUniformity = peak - low;
        if (!bar && valley <= 1) element.nonUniformity = high - valley;
        elements.push_back(element);
        from = i;
    }
    return elements;
}

// The clean label's element widths along its middle row, in modules: what
// each line must decode to.
std::vector<int> intendedModules() {
    const Reflectances& label = cleanLabel();
    const BarsBox box = barsBox(label);
    std::vector<int> widths;
    const int row = (box.top + box.bottom) / 2;
    for (int x = box.left; x < box.right;) {
        const bool dark = label.at(x, row) < 0.5F;
        int end = x;
        while (end < box.right && (label.at(end, row) < 0.5F) == dark) ++end;
        widths.push_back(static_cast<int>(std::lround((end - x) / kModule)));
        x = end;
    }
    return widths;
}

ReferenceLine gradeReferenceLine(const Reflectances& image, double y) {
    const std::vector<double> profile = referenceProfile(image, y);
    const auto [low, high] = std::minmax_element(profile.begin(), profile.end());
    const double rmin = *low;
    const double rmax = *high;
    const double contrast = rmax - rmin;
    const std::vector<Element> elements = elementsOf(profile, rmin + contrast / 2);
    double edgeContrast = contrast;
    double nonUniformity = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0)
            edgeContrast = std::min(edgeContrast, std::abs(elements[i].reflectance - elements[i - 1].reflectance));
        nonUniformity = std::max(nonUniformity, elements[i].nonUniformity);
    }
    ReferenceLine line;
    line.grades[1] = bandGrade(contrast, {0.70, 0.55, 0.40, 0.20});
    line.grades[2] = rmin <= 0.5 * rmax ? 4 : 0;
    line.grades[3] = edgeContrast >= 0.15 ? 4 : 0;
    line.grades[4] = bandGrade(edgeContrast / contrast, {0.70, 0.60, 0.50, 0.40});
    line.grades[5] = bandGrade(-nonUniformity / contrast, {-0.15, -0.20, -0.25, -0.30});
    // Decode: the symbol's elements between its quiet zones, each character's
    // edge-to-similar-edge distances rounding to the intended ones; its
    // decodability the least margin to a threshold, and of the bars' sum to
    // its tolerance of 1.75 modules.
    static const std::vector<int> intended = intendedModules();
    const std::size_t first = 1;
    const std::size_t count = intended.size();
    const bool shaped = elements.size() == count + 2 && elements[first].bar;
    double decodability = 1;
    bool decodes = shaped;
    for (std::size_t c = 0; decodes && c + 7 <= count; c += 6) {
        const std::size_t at = first + c;
        const double width = elements[at + 5].end - elements[at].start;
        const double module = width / 11;
        for (int i = 0; i < 4; ++i) {
            const double distance = (elements[at + i + 2].start - elements[at + i].start) / module;
            const int nominal = intended[c + i] + intended[c + i + 1];
            if (std::lround(distance) != nominal) decodes = false;
            decodability = std::min(decodability, 1 - 2 * std::abs(distance - nominal));
        }
        const double bars = (elements[at].end - elements[at].start + elements[at + 2].end - elements[at + 2].start +
                             elements[at + 4].end - elements[at + 4].start) /
                            module;
        const int nominalBars = intended[c] + intended[c + 2] + intended[c + 4];
        if (std::abs(bars - nominalBars) >= 1.75) decodes = false;
        decodability = std::min(decodability, 1 - std::abs(bars - nominalBars) / 1.75);
    }
    line.grades[0] = decodes ? 4 : 0;
    line.grades[6] = decodes ? bandGrade(decodability, {0.62, 0.50, 0.37, 0.25}) : 0;
    line.grade = *std::min_element(line.grades.begin(), line.grades.end());
    return line;
}

struct ReferenceGrade {
    double grade = 0;
    std::array<int, 7> lowest{4, 4, 4, 4, 4, 4, 4};
};

ReferenceGrade referenceGrade(const Reflectances& image) {
    const BarsBox box = barsBox(cleanLabel());
    ReferenceGrade result;
    for (int i = 0; i < 10; ++i) {
        const double y = box.top + (0.1 + 0.8 * i / 9) * (box.bottom - box.top);
        const ReferenceLine line = gradeReferenceLine(image, y);
        result.grade += line.grade / 10.0;
        for (std::size_t p = 0; p < line.grades.size(); ++p)
            result.lowest[p] = std::min(result.lowest[p], line.grades[p]);
    }
    return result;
}

// ---- the defects ----

// A band from x to x + width (fractions of a pixel blended), rows top to
// bottom, set to a reflectance.
Reflectances withBand(const Reflectances& image, double x, double width, int top, int bottom, float reflectance) {
    Reflectances changed = image;
    for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + width)); ++px) {
        const double cover = std::min<double>(px + 1, x + width) - std::max<double>(px, x);
        for (int y = top; y < bottom; ++y) {
            float& value = changed.at(px, y);
            value = static_cast<float>(value * (1 - cover) + reflectance * cover);
        }
    }
    return changed;
}

struct Wide {
    int start;
    int end;
};

// The widest element of a kind nearest the middle of the symbol, on the
// middle row.
Wide widestNearMiddle(bool bar) {
    const Reflectances& label = cleanLabel();
    const BarsBox box = barsBox(label);
    const int row = (box.top + box.bottom) / 2;
    Wide best{0, 0};
    const int centre = (box.left + box.right) / 2;
    for (int x = box.left; x < box.right;) {
        const bool dark = label.at(x, row) < 0.5F;
        int end = x;
        while (end < box.right && (label.at(end, row) < 0.5F) == dark) ++end;
        const int width = end - x;
        if (dark == bar && (width > best.end - best.start ||
                            (width == best.end - best.start &&
                             std::abs((x + end) / 2 - centre) < std::abs((best.start + best.end) / 2 - centre)))) {
            best = {x, end};
        }
        x = end;
    }
    return best;
}

// Through the whole bar height, centred in the widest bar or space.
Reflectances withLine(bool inBar, double width, float reflectance) {
    const BarsBox box = barsBox(cleanLabel());
    const Wide wide = widestNearMiddle(inBar);
    return withBand(cleanLabel(), (wide.start + wide.end) / 2.0 - width / 2, width, box.top, box.bottom, reflectance);
}

// A patch of side modules in the widest space, its centre at a fraction of
// the bar height.
Reflectances withMark(double wideModules, double tallModules, double atHeight, float reflectance) {
    const BarsBox box = barsBox(cleanLabel());
    const Wide wide = widestNearMiddle(false);
    const double tall = tallModules * kModule;
    const int centre = box.top + static_cast<int>(std::lround(atHeight * (box.bottom - box.top)));
    const int top = centre - static_cast<int>(tall / 2);
    return withBand(cleanLabel(), (wide.start + wide.end) / 2.0 - wideModules * kModule / 2, wideModules * kModule, top,
                    top + static_cast<int>(tall), reflectance);
}

// Every pixel with Gaussian noise of sigma (Box-Muller over a fixed
// generator, so each run makes the same image), clamped to 0..1.
Reflectances withNoise(double sigma) {
    Reflectances noisy = cleanLabel();
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    const auto uniform = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
    };
    for (float& value : noisy.values) {
        const double gauss = std::sqrt(-2 * std::log(uniform())) * std::cos(2 * M_PI * uniform());
        value = static_cast<float>(std::clamp(value + sigma * gauss, 0.0, 1.0));
    }
    return noisy;
}

// The bars redrawn, each edge moved out by half of growth modules and by
// a Gaussian of jitter modules (fixed generator), edges blended.
Reflectances withBars(double growthModules, double jitterModules) {
    const Reflectances& label = cleanLabel();
    const BarsBox box = barsBox(label);
    const int row = (box.top + box.bottom) / 2;
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto gauss = [&] {
        const auto uniform = [&] {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
        };
        return std::sqrt(-2 * std::log(uniform())) * std::cos(2 * M_PI * uniform());
    };
    std::vector<std::pair<double, double>> bars;
    for (int x = box.left; x < box.right;) {
        const bool dark = label.at(x, row) < 0.5F;
        int end = x;
        while (end < box.right && (label.at(end, row) < 0.5F) == dark) ++end;
        if (dark) {
            const double grow = growthModules * kModule / 2;
            bars.emplace_back(x - grow + jitterModules * kModule * gauss(),
                              end + grow + jitterModules * kModule * gauss());
        }
        x = end;
    }
    Reflectances redrawn = label;
    for (int x = 0; x < label.width; ++x) {
        double cover = 0;
        for (const auto& [start, end] : bars)
            cover += std::max(0.0, std::min<double>(x + 1, end) - std::max<double>(x, start));
        const auto value = static_cast<float>(1 - std::min(1.0, cover));
        for (int y = box.top; y < box.bottom; ++y) redrawn.at(x, y) = value;
    }
    return redrawn;
}

// ---- the table ----

struct DefectCase {
    const char* name;
    std::function<Reflectances()> make;
    int failing;  // index of the parameter the reference grades lowest; -1 none
    const char* why;
};

const DefectCase kDefects[] = {
    {"dead_dot", [] { return withLine(true, 1, 1); }, 5, "one white dot column through a 4X bar"},
    {"hairline_void_0_10", [] { return withLine(true, 0.10 * kModule, 1); }, 5, "0.10 X void along a bar"},
    {"hairline_void_0_15", [] { return withLine(true, 0.15 * kModule, 1); }, 5, "0.15 X void along a bar"},
    {"hairline_spot_0_15", [] { return withLine(false, 0.15 * kModule, 0); }, 5, "0.15 X dark line in a space"},
    {"grey_mark", [] { return withMark(1, 2, 0.45, 0.6F); }, 5, "1X grey mark above the threshold"},
    {"dot_mid_height", [] { return withMark(1, 1, 0.5, 0); }, -1, "1X dot between lines 5 and 6"},
    {"dot_line_five", [] { return withMark(1, 1, 0.1 + 0.8 * 4 / 9, 0); }, 0, "1X dot on line 5: it does not decode"},
    {"dark_line_1x", [] { return withLine(false, kModule, 0); }, 0, "a 1X dark line through a space: no line decodes"},
    {"noise_0_06", [] { return withNoise(0.06); }, -1, "pixel noise 0.06"},
    {"noise_0_10", [] { return withNoise(0.10); }, -1, "pixel noise 0.10"},
    {"noise_0_15", [] { return withNoise(0.15); }, -1, "pixel noise 0.15"},
    {"spread_35", [] { return withBars(0.35, 0); }, 6, "bars 0.35 X wider: decodability 0.40"},
    {"spread_40", [] { return withBars(0.40, 0); }, 6, "bars 0.40 X wider: decodability 0.31"},
    {"jitter_0_08", [] { return withBars(0, 0.08); }, 6, "each edge moved by a Gaussian of 0.08 X"},
};

std::array<int, 7> lowestGrades(const kvra2_verification* verification) {
    std::array<int, 7> lowest{4, 4, 4, 4, 4, 4, 4};
    for (size_t i = 0; i < kvra2_verification_line_count(verification); ++i) {
        kvra2_scan_line line{};
        kvra2_verification_line(verification, i, &line);
        const int grades[] = {line.grade_decode,
                              line.grade_symbol_contrast,
                              line.grade_minimum_reflectance,
                              line.grade_minimum_edge_contrast,
                              line.grade_modulation,
                              line.grade_defects,
                              line.grade_decodability};
        for (std::size_t p = 0; p < lowest.size(); ++p) lowest[p] = std::min(lowest[p], grades[p]);
    }
    return lowest;
}

class PrintDefect : public ::testing::TestWithParam<DefectCase> {};

TEST_P(PrintDefect, IsFoundAndGradedAsTheReferenceGradesIt) {
    const DefectCase& defect = GetParam();
    SCOPED_TRACE(defect.why);
    const Reflectances image = defect.make();
    const ReferenceGrade reference = referenceGrade(image);
    // The construction fails the parameter it is made to, or none.
    const auto lowest = std::min_element(reference.lowest.begin(), reference.lowest.end());
    if (defect.failing < 0) {
        EXPECT_EQ(*lowest, 4) << kParameterNames[lowest - reference.lowest.begin()];
    } else {
        EXPECT_LT(reference.lowest[static_cast<std::size_t>(defect.failing)], 4);
        EXPECT_EQ(reference.lowest[static_cast<std::size_t>(defect.failing)], *lowest);
    }
    const Verification verification = verify(image, kDpi);
    ASSERT_TRUE(kvra2_verification_found(verification.get())) << kvra2_verification_problem(verification.get());
    const std::string report = kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
    EXPECT_NEAR(kvra2_verification_grade(verification.get()), reference.grade, 1.0) << report;
    const std::array<int, 7> got = lowestGrades(verification.get());
    for (std::size_t p = 0; p < got.size(); ++p) {
        EXPECT_LE(std::abs(got[p] - reference.lowest[p]), 1)
            << kParameterNames[p] << ": reference " << reference.lowest[p] << ", got " << got[p] << "\n"
            << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PrintDefect, ::testing::ValuesIn(kDefects),
                         [](const ::testing::TestParamInfo<DefectCase>& param) {
                             return std::string(param.param.name);
                         });

// The same faults turned: found by their edges at any angle, graded as the
// reference grades them unturned (resampling blends each edge over a
// pixel: one grade step).
struct TurnedDefect {
    const char* name;
    std::function<Reflectances()> make;
    double degrees;
};

const TurnedDefect kTurned[] = {
    {"dead_dot_7", [] { return withLine(true, 1, 1); }, 7},
    {"dead_dot_30", [] { return withLine(true, 1, 1); }, 30},
    {"hairline_void_0_15_135", [] { return withLine(true, 0.15 * kModule, 1); }, 135},
    {"noise_0_15_20", [] { return withNoise(0.15); }, 20},
    {"spread_40_60", [] { return withBars(0.40, 0); }, 60},
};

class TurnedPrintDefect : public ::testing::TestWithParam<TurnedDefect> {};

TEST_P(TurnedPrintDefect, IsFoundAndGradedAsUnturned) {
    const TurnedDefect& defect = GetParam();
    const Reflectances flat = defect.make();
    const ReferenceGrade reference = referenceGrade(flat);
    const Verification verification = verify(rotated(flat, defect.degrees), kDpi);
    ASSERT_TRUE(kvra2_verification_found(verification.get())) << kvra2_verification_problem(verification.get());
    EXPECT_NEAR(kvra2_verification_grade(verification.get()), reference.grade, 1.0)
        << kvra2_verification_report(verification.get(), KVRA2_VERIFY_REPORT_TEXT);
}

INSTANTIATE_TEST_SUITE_P(Table, TurnedPrintDefect, ::testing::ValuesIn(kTurned),
                         [](const ::testing::TestParamInfo<TurnedDefect>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

namespace {

// Where no line decodes, the symbol is still measured where it was found:
// its quiet zones too; no data is reported from a part read.
TEST(PrintDefectSearch, UndecodableSymbolIsMeasuredWithoutData) {
    const Verification verification = verify(withLine(false, kModule, 0), kDpi);
    ASSERT_TRUE(kvra2_verification_found(verification.get()));
    EXPECT_EQ(kvra2_verification_grade(verification.get()), 0);
    ASSERT_EQ(kvra2_verification_line_count(verification.get()), 10U);
    for (size_t i = 0; i < 10; ++i) {
        kvra2_scan_line line{};
        kvra2_verification_line(verification.get(), i, &line);
        EXPECT_EQ(line.grade_decode, 0);
        EXPECT_EQ(line.grade_quiet_zones, 4) << "line " << i + 1;
        EXPECT_EQ(line.grade_symbol_contrast, 4);
    }
    size_t length = 1;
    kvra2_verification_data(verification.get(), &length, nullptr);
    EXPECT_EQ(length, 0U);
    double module = 0;
    double symbolLength = 0;
    ASSERT_EQ(kvra2_verification_size(verification.get(), &module, nullptr, &symbolLength), KVRA2_OK);
    EXPECT_NEAR(module, 0.508, 0.01);
    EXPECT_GT(symbolLength, 80);
}

// Bars of one width at one pitch (a ruled pattern, a line of uniform
// strokes) are no Code 128 symbol, however many lines see them.
TEST(PrintDefectSearch, UniformStrokesAreNoSymbol) {
    Reflectances ruled;
    ruled.width = 800;
    ruled.height = 200;
    ruled.values.assign(static_cast<std::size_t>(ruled.width) * ruled.height, 1);
    for (int y = 50; y < 150; ++y) {
        for (int x = 100; x < 700; ++x) {
            if ((x - 100) % 10 < 5) ruled.at(x, y) = 0;
        }
    }
    const Verification verification = verify(ruled, kDpi);
    EXPECT_FALSE(kvra2_verification_found(verification.get()));
}

}  // namespace
