// Photos as people have them: WebP, 16-bit and palette PNG, and JPEGs a
// camera stored turned, with the Exif orientation that says so. Each reads
// as the 8-bit grey file of the same label does and is graded the same.
#include "image_writers.h"
#include "synthetic_labels.h"

#include "verify/exif_orientation.h"
#include "verify/reflectance_image.h"
#include "verify/verification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

kvra2::ReflectanceImage decoded(const std::vector<unsigned char>& bytes) {
    kvra2::ReflectanceImage image;
    std::string error;
    EXPECT_TRUE(kvra2::decodeReflectanceImage(bytes, image, error)) << error;
    return image;
}

double meanDifference(const kvra2::ReflectanceImage& image, const kvra2::ReflectanceImage& reference) {
    double sum = 0;
    for (std::size_t i = 0; i < image.reflectance.size(); ++i) {
        sum += std::fabs(image.reflectance[i] - reference.reflectance[i]);
    }
    return sum / static_cast<double>(image.reflectance.size());
}

kvra2::Verification verified(const kvra2::ReflectanceImage& image) {
    kvra2::VerifyOptions options;
    options.dpi = 300;
    return kvra2::verifyImage(image, options);
}

// Reads like the reference, pixel for pixel within `tolerance`, and grades
// the same.
void expectReadAs(const kvra2::ReflectanceImage& image, const kvra2::ReflectanceImage& reference, double tolerance) {
    ASSERT_EQ(image.width, reference.width);
    ASSERT_EQ(image.height, reference.height);
    EXPECT_LE(meanDifference(image, reference), tolerance);
    const kvra2::Verification expected = verified(reference);
    const kvra2::Verification got = verified(image);
    ASSERT_TRUE(expected.found) << expected.problem;
    ASSERT_TRUE(got.found) << got.problem;
    EXPECT_EQ(got.data, expected.data);
    EXPECT_NEAR(got.grade, expected.grade, 0.25) << kvra2::textReport(got);
}

struct PhotoFile {
    const char* name;
    std::vector<unsigned char> (*bytes)(const Reflectances&);
    double tolerance;  // mean difference from the 8-bit grey PNG
};

const PhotoFile kPhotoFiles[] = {
    {"Grey16Png", [](const Reflectances& l) { return pngBytes(l, PngPixels::Grey16); }, 0},
    {"PalettePngReadInRed", [](const Reflectances& l) { return pngBytes(l, PngPixels::RedPalette); }, 0},
    {"LosslessWebpReadInRed", [](const Reflectances& l) { return webpBytes(l, true); }, 0},
    {"LossyWebpReadInRed", [](const Reflectances& l) { return webpBytes(l, false); }, 0.02},
};

class PhotoFiles : public ::testing::TestWithParam<PhotoFile> {};

TEST_P(PhotoFiles, ReadAndGradeAsTheGreyPng) {
    const Reflectances label = renderLabel();
    expectReadAs(decoded(GetParam().bytes(label)), decoded(pngBytes(label)), GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, PhotoFiles, ::testing::ValuesIn(kPhotoFiles),
                         [](const ::testing::TestParamInfo<PhotoFile>& param) { return param.param.name; });

// Where the stored image's first row and first column are seen, as Exif
// defines each orientation.
struct Orientation {
    int value;
    bool rowsAreColumns;  // the first row seen at the left or right
    bool firstRowFar;     // at the bottom or the right
    bool firstColumnFar;  // at the right or the bottom
};

const Orientation kOrientations[] = {
    {1, false, false, false}, {2, false, false, true}, {3, false, true, true}, {4, false, true, false},
    {5, true, false, false},  {6, true, true, false},  {7, true, true, true},  {8, true, false, true},
};

// The label as a camera turned that way stores it.
Reflectances storedAs(const Reflectances& seen, const Orientation& orientation) {
    Reflectances stored;
    stored.width = orientation.rowsAreColumns ? seen.height : seen.width;
    stored.height = orientation.rowsAreColumns ? seen.width : seen.height;
    stored.values.resize(seen.values.size());
    for (int y = 0; y < stored.height; ++y) {
        for (int x = 0; x < stored.width; ++x) {
            int seenX = x;
            int seenY = y;
            if (orientation.rowsAreColumns) {
                seenX = orientation.firstRowFar ? seen.width - 1 - y : y;
                seenY = orientation.firstColumnFar ? seen.height - 1 - x : x;
            } else {
                seenX = orientation.firstColumnFar ? seen.width - 1 - x : x;
                seenY = orientation.firstRowFar ? seen.height - 1 - y : y;
            }
            stored.at(x, y) = seen.at(seenX, seenY);
        }
    }
    return stored;
}

void put(std::vector<unsigned char>& bytes, std::uint32_t value, int size, bool bigEndian) {
    for (int i = 0; i < size; ++i) {
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// An Exif segment's data: its header and a first directory of one entry.
std::vector<unsigned char> exifWithOrientation(std::uint32_t value, bool bigEndian, std::uint16_t type = 3,
                                               std::uint32_t count = 1) {
    std::vector<unsigned char> bytes = {'E', 'x', 'i', 'f', 0, 0};
    bytes.insert(bytes.end(), 2, static_cast<unsigned char>(bigEndian ? 'M' : 'I'));
    put(bytes, 42, 2, bigEndian);
    put(bytes, 8, 4, bigEndian);
    put(bytes, 1, 2, bigEndian);
    put(bytes, 0x0112, 2, bigEndian);
    put(bytes, type, 2, bigEndian);
    put(bytes, count, 4, bigEndian);
    put(bytes, value, 2, bigEndian);
    put(bytes, 0, 2, bigEndian);
    put(bytes, 0, 4, bigEndian);
    return bytes;
}

// The JPEG with an APP1 segment of this data after its JFIF one.
std::vector<unsigned char> withApp1(std::vector<unsigned char> jpeg, const std::vector<unsigned char>& data) {
    const std::size_t afterJfif = 4 + (std::size_t{jpeg[4]} << 8 | jpeg[5]);
    std::vector<unsigned char> segment = {0xFF, 0xE1};
    put(segment, static_cast<std::uint32_t>(data.size() + 2), 2, true);
    segment.insert(segment.end(), data.begin(), data.end());
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(afterJfif), segment.begin(), segment.end());
    return jpeg;
}

// Light from one corner: no turn or mirror of it matches another.
Reflectances cornerLight(int width, int height) {
    Reflectances image;
    image.width = width;
    image.height = height;
    image.values.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.at(x, y) = static_cast<float>(x + 2 * y) / static_cast<float>(width + 2 * height);
    }
    return image;
}

std::vector<unsigned char> turnedJpeg(const Reflectances& seen, const Orientation& orientation) {
    // Big- and little-endian segments in turn.
    return withApp1(jpegBytes(storedAs(seen, orientation), 300),
                    exifWithOrientation(static_cast<std::uint32_t>(orientation.value), orientation.value % 2 == 0));
}

class TurnedJpeg : public ::testing::TestWithParam<Orientation> {};

TEST_P(TurnedJpeg, ReadsAsTheUprightImage) {
    const Reflectances light = cornerLight(64, 48);
    const kvra2::ReflectanceImage upright = decoded(jpegBytes(light, 300));
    const kvra2::ReflectanceImage turned = decoded(turnedJpeg(light, GetParam()));
    ASSERT_EQ(turned.width, upright.width);
    ASSERT_EQ(turned.height, upright.height);
    EXPECT_LE(meanDifference(turned, upright), 0.01);
}

TEST_P(TurnedJpeg, GradesAsTheUprightLabel) {
    const Reflectances label = renderLabel();
    // JPEG's blocks fall differently on a turned image: close, not equal.
    expectReadAs(decoded(turnedJpeg(label, GetParam())), decoded(jpegBytes(label, 300)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(EveryValue, TurnedJpeg, ::testing::ValuesIn(kOrientations),
                         [](const ::testing::TestParamInfo<Orientation>& param) {
                             return "Orientation" + std::to_string(param.param.value);
                         });

// A damaged or hostile segment leaves the image as stored, read no further
// than its own bytes.
TEST(ExifOrientation, DamagedSegmentsLeaveTheImageAsStored) {
    const std::vector<unsigned char> good = exifWithOrientation(6, true);
    std::vector<unsigned char> farDirectory = good;
    farDirectory[10] = farDirectory[11] = farDirectory[12] = farDirectory[13] = 0xFF;
    // Its one entry another tag, so that the search runs on past the end.
    std::vector<unsigned char> manyEntries = good;
    manyEntries[14] = manyEntries[15] = 0xFF;
    manyEntries[17] = 0x00;
    std::vector<unsigned char> notTiff = good;
    notTiff[9] = 43;
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        int orientation;
    } cases[] = {
        {"big-endian", good, 6},
        {"little-endian", exifWithOrientation(3, false), 3},
        {"cut before its entry ends", {good.begin(), good.end() - 10}, 1},
        {"cut within its header", {good.begin(), good.begin() + 9}, 1},
        {"directory past the end", farDirectory, 1},
        {"65535 entries in a few bytes", manyEntries, 1},
        {"not a TIFF header", notTiff, 1},
        {"value 9", exifWithOrientation(9, true), 1},
        {"value 0", exifWithOrientation(0, false), 1},
        {"a LONG, not a SHORT", exifWithOrientation(6, true, 4), 1},
        {"two values", exifWithOrientation(6, true, 3, 2), 1},
        {"XMP, not Exif", {xmp.begin(), xmp.end()}, 1},
        {"empty", {}, 1},
    };
    for (const auto& test : cases) {
        // Copied to a buffer of its own size, so that reading past it is seen.
        const std::vector<std::uint8_t> exact(test.bytes.begin(), test.bytes.end());
        EXPECT_EQ(kvra2::exifOrientation(exact.data(), exact.size()), test.orientation) << test.name;
    }
}

}  // namespace
