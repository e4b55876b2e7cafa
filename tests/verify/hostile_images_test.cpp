// Images made to cost a verifier as much as they can: sides far longer than
// a symbol, resolutions no scanner has, modules and apertures hundreds of
// pixels wide. Each is written as a PNG and verified; whatever the outcome,
// the work stays within the budget (pixels handed to the decoder, aperture
// samples), counted rather than timed.
#include "image_writers.h"
#include "synthetic_labels.h"

#include "verify/verification.h"
#include "verify/work_budget.h"

#include <kvra2/verify.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const Reflectances& label() {
    static const Reflectances image = renderLabel();
    return image;
}

unsigned char greyOf(float reflectance) {
    return static_cast<unsigned char>(std::lround(std::clamp(reflectance, 0.0F, 1.0F) * 255));
}

PngRow white(int width) {
    return [width](int, unsigned char* pixels) { std::fill(pixels, pixels + width, 255); };
}

// The image's pixels at (x, y), white outside it, placed at left, top.
PngRow placed(const Reflectances& image, int width, int left, int top) {
    return [&image, width, left, top](int y, unsigned char* pixels) {
        for (int x = 0; x < width; ++x) {
            const int u = x - left;
            const int v = y - top;
            const bool inside = u >= 0 && v >= 0 && u < image.width && v < image.height;
            pixels[x] = inside ? greyOf(image.at(u, v)) : 255;
        }
    };
}

PngRow stretched(const Reflectances& image, int times) {
    return [&image, times](int y, unsigned char* pixels) {
        for (int x = 0; x < image.width * times; ++x) pixels[x] = greyOf(image.at(x / times, y));
    };
}

const Reflectances& turnedLabel() {
    static const Reflectances image = rotated(label(), 30);
    return image;
}

struct HostileImage {
    const char* name;
    int width;
    int height;
    PngRow row;
    std::uint32_t pixelsPerMetre;  // pHYs, 0 for none
    double optionDpi;              // 0: the file's
    bool found;
    double grade;             // when found, -1 for not checked
    double dpi;               // the resolution taken
    const char* sizeFinding;  // words one must hold, or nullptr for none on the resolution
    const char* why;
};

constexpr std::uint32_t k300Dpi = 11811;  // pixels a metre

std::vector<HostileImage> hostileImages() {
    const Reflectances& l = label();
    const Reflectances& t = turnedLabel();
    return {
        {"white_66000x700", 66000, 700, white(66000), 0, 0, false, 0, 0, nullptr,
         "turned whole, its copies were 2^31 pixels: the decoder crashed"},
        {"white_40000x10", 40000, 10, white(40000), 0, 0, false, 0, 0, nullptr, "turned whole: 800 million pixels"},
        {"white_row_1000000x1", 1000000, 1, white(1000000), 0, 0, false, 0, 0, nullptr,
         "one row: the decoder's time grows faster than a row's length"},
        {"label_phys_0xffffffff", l.width, l.height, placed(l, l.width, 0, 0), 0xFFFFFFFFU, 0, true, 0, 100000,
         "taken as 100000 dpi", "109 million dpi: an aperture of 330,000 pixels"},
        {"label_phys_1", l.width, l.height, placed(l, l.width, 0, 0), 1, 0, true, -1, 1, "taken as 1 dpi",
         "0.0254 dpi"},
        {"label_dpi_option_100000", l.width, l.height, placed(l, l.width, 0, 0), k300Dpi, 100000, true, 0, 100000,
         nullptr, "the option's largest: the aperture is 50 modules wide, F"},
        {"label_stretched_20x", l.width * 20, l.height, stretched(l, 20), 0, 0, true, 4, 0, nullptr,
         "modules of 120 pixels, the aperture 96 wide, the symbol 18720 long: read and graded on reduced copies"},
        {"label_on_a_large_page", 4200, 4000, placed(l, 4200, 1700, 1800), k300Dpi, 0, true, 4, 300, nullptr,
         "beyond one search's pixels: found on a copy reduced by 2, graded at full size"},
        {"turned_label_on_a_large_page", 2900, 2900, placed(t, 2900, 900, 900), k300Dpi, 0, true, -1, 300, nullptr,
         "turned 30 degrees: its turned copies are searched reduced by 2"},
    };
}

class HostileImages : public ::testing::TestWithParam<HostileImage> {};

TEST_P(HostileImages, StayWithinTheBudget) {
    const HostileImage& hostile = GetParam();
    SCOPED_TRACE(hostile.why);
    const std::string path = std::string(hostile.name) + ".png";
    writeGreyPng(hostile.width, hostile.height, hostile.row, hostile.pixelsPerMetre, path);
    kvra2::ReflectanceImage image;
    std::string error;
    ASSERT_TRUE(kvra2::loadReflectanceImage(path, image, error)) << error;
    kvra2::VerifyOptions options;
    options.dpi = hostile.optionDpi;
    const kvra2::Verification verification = kvra2::verifyImage(image, options);
    std::remove(path.c_str());
    EXPECT_LE(verification.work.decoderPixels, kvra2::kSearches * kvra2::kDecoderPixels);
    EXPECT_LE(verification.work.apertureSamples, kvra2::kApertureSamples);
    EXPECT_LE(verification.work.patternSamples, kvra2::kPatternSamples);
    ASSERT_EQ(verification.found, hostile.found) << verification.problem;
    if (!hostile.found) {
        EXPECT_EQ(verification.problem, "no Code 128 symbol found");
        return;
    }
    if (hostile.grade >= 0) {
        EXPECT_NEAR(verification.grade, hostile.grade, 0.25) << kvra2::textReport(verification);
    }
    EXPECT_NEAR(verification.dpi, hostile.dpi, 0.01);
    const auto& findings = verification.sizeFindings;
    const auto says = [&](const char* words) {
        return std::any_of(findings.begin(), findings.end(),
                           [&](const std::string& finding) { return finding.find(words) != std::string::npos; });
    };
    if (hostile.sizeFinding != nullptr) {
        EXPECT_TRUE(says(hostile.sizeFinding)) << kvra2::textReport(verification);
    } else {
        EXPECT_FALSE(says("resolution")) << kvra2::textReport(verification);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileImages, ::testing::ValuesIn(hostileImages()),
                         [](const ::testing::TestParamInfo<HostileImage>& param) {
                             return std::string(param.param.name);
                         });

// The same wide image through the C API's buffer and the tool, which finds
// the symbol through its module.
TEST(HostileImages, WideImageIsNoSymbolThroughTheCApiAndTheTool) {
    const int width = 66000;
    const int height = 700;
    const std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 255);
    kvra2_verification* raw = nullptr;
    ASSERT_EQ(kvra2_verify_grey(pixels.data(), width, height, static_cast<size_t>(width), nullptr, &raw), KVRA2_OK);
    EXPECT_EQ(kvra2_verification_found(raw), 0);
    EXPECT_STREQ(kvra2_verification_problem(raw), "no Code 128 symbol found");
    kvra2_verification_destroy(raw);

    const std::string path = "wide-through-the-tool.png";
    writeGreyPng(width, height, white(width), 0, path);
    const std::string command = std::string("'") + KVRA2_TOOL_PATH + "' verify " + path + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::remove(path.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);  // no symbol found
}

}  // namespace
