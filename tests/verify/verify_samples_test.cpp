// Real photos and scans (samples/README.md): each is found and decoded to
// the text it carries, and graded; verify reads at least every one that
// ZXing-C++ reads from the same pixels, and its search by edges finds each
// without a decoder.
#include "decoders.h"

#include "verify/bar_pattern_search.h"
#include "verify/reflectance_image.h"
#include "verify/verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sampleImages() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KVRA2_VERIFY_SAMPLES)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".txt" || path.extension() == ".md") continue;
        names.push_back(path.filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string textOf(const std::filesystem::path& image) {
    std::filesystem::path text = image;
    text.replace_extension(".txt");
    std::ifstream file(text, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The symbol's bytes are Latin-1; the text files are UTF-8.
std::string utf8Of(const std::string& latin1) {
    std::string utf8;
    for (unsigned char byte : latin1) {
        if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

GreyImage greyOf(const kvra2::ReflectanceImage& image) {
    GreyImage grey;
    grey.width = image.width;
    grey.height = image.height;
    for (float reflectance : image.reflectance) {
        grey.pixels.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(reflectance, 0.0F, 1.0F) * 255)));
    }
    return grey;
}

class RealSample : public ::testing::TestWithParam<std::string> {};

TEST_P(RealSample, IsFoundDecodedAndGraded) {
    const std::filesystem::path path = std::filesystem::path(KVRA2_VERIFY_SAMPLES) / GetParam();
    kvra2::ReflectanceImage image;
    std::string error;
    ASSERT_TRUE(kvra2::loadReflectanceImage(path.string(), image, error)) << error;
    const std::string text = textOf(path);
    const kvra2::Verification verification = kvra2::verifyImage(image, {});
    const DecodedSymbol zxing = decodeWithZXing(greyOf(image));
    if (zxing.found) {
        EXPECT_EQ(utf8Of(zxing.bytes), text) << "ZXing's reading";
    }
    ASSERT_TRUE(verification.found) << verification.problem << (zxing.found ? " (ZXing reads it)" : "");
    EXPECT_EQ(utf8Of(verification.data), text) << kvra2::textReport(verification);
    EXPECT_EQ(verification.lines.size(), 10U);
    EXPECT_GE(verification.grade, 0);
    // The search by edges finds it by itself, where no decoder helps.
    const kvra2::PatternSearch search = kvra2::findBarPattern(image);
    ASSERT_TRUE(search.axis) << "the search by edges";
    EXPECT_GT(search.axis->modulePixels, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, RealSample, ::testing::ValuesIn(sampleImages()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
