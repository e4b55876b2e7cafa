// The tool's PNG writer against the platform's own encoder: the same
// pixels, read back, for every symbol, resolution, text line and raster
// mode in the table, in the smallest layout that holds them.
#include "core/kvra2_core.h"
#include "gdiplus.h"
#include "image_files.h"
#include "render/platform_startup.h"
#include "scratch_folder.h"
#include "writers/png_output.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kvra2;

namespace {

struct PixelCase {
    const char* name;
    const char* data;
    bool gs1;
    bool text;
    RasterOptions raster;
    int expectedBitDepth;  // at 300 dpi and above; 0: as below
    int expectedColourType;
};

constexpr RasterOptions kBlended{RasterMode::AsSpecified};
constexpr RasterOptions kWholeDots{RasterMode::WholeDots};
constexpr RasterOptions kBlueOnClear{RasterMode::WholeDots, 0xFF1020C0, 0x00FFFFFF};
constexpr RasterOptions kRedOnYellow{RasterMode::WholeDots, 0xFFC01010, 0xFFFFFF40};

const PixelCase kCases[] = {
    {"DefaultWithText", "Code 128", false, true, kBlended, 1, PNG_COLOR_TYPE_GRAY},
    {"DefaultNoText", "Code 128", false, false, kBlended, 1, PNG_COLOR_TYPE_GRAY},
    {"SerialWholeDots", "SN00001234", false, true, kWholeDots, 1, PNG_COLOR_TYPE_GRAY},
    {"Gs1WithText", "(01)09501101530003(10)AB-123", true, true, kBlended, 1, PNG_COLOR_TYPE_GRAY},
    {"Gs1NoTextWholeDots", "(00)106141411234567897", true, false, kWholeDots, 1, PNG_COLOR_TYPE_GRAY},
    {"ColourOnTransparent", "X1", false, true, kBlueOnClear, 8, PNG_COLOR_TYPE_RGB_ALPHA},
    {"ColourOpaque", "X1", false, false, kRedOnYellow, 8, PNG_COLOR_TYPE_RGB},
};

constexpr float kResolutions[] = {96, 150, 203, 300, 600};

std::string contentsOfStream(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    return bytes;
}

std::vector<WCHAR> wide(const std::string& path) { return std::vector<WCHAR>(path.begin(), path.end() + 1); }

class PngPixelsTest : public ScratchFolderTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PngPixelsTest, SameAsThePlatformsEncoderInTheSmallestLayout) {
    const PixelCase& c = GetParam();
    SymbolRequest request = kDefaultSymbolRequest;
    ASSERT_TRUE(setRequestData(request, c.data));
    request.gs1 = c.gs1;
    request.textLine.shown = c.text;
    SymbolDescription symbol = describeSymbol(request);
    ASSERT_TRUE(symbol.modules);
    CLSID pngEncoder{};
    for (float dpi : kResolutions) {
        SCOPED_TRACE(dpi);
        std::unique_ptr<Gdiplus::Bitmap> bitmap(renderSymbolBitmap(symbol, dpi, c.raster));
        ASSERT_TRUE(bitmap && bitmap->GetLastStatus() == Gdiplus::Ok);
        if (pngEncoder.Data1 == 0) {
            UINT count = 0, size = 0;
            ASSERT_EQ(Gdiplus::GetImageEncodersSize(&count, &size), Gdiplus::Ok);
            std::vector<unsigned char> block(size);
            auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
            ASSERT_EQ(Gdiplus::GetImageEncoders(count, size, codecs), Gdiplus::Ok);
            pngEncoder = codecs[0].Clsid;
        }
        std::string platformPath = pathOf("platform.png");
        ASSERT_EQ(bitmap->Save(wide(platformPath).data(), &pngEncoder), Gdiplus::Ok);
        std::optional<PngPixels> expected = readPngPixels(fileContents(platformPath));
        ASSERT_TRUE(expected);

        std::FILE* stream = std::tmpfile();
        ASSERT_NE(stream, nullptr);
        WriteError error;
        ASSERT_TRUE(writePng(*bitmap, stream, error)) << error.reason;
        std::string bytes = contentsOfStream(stream);
        std::fclose(stream);
        std::optional<PngPixels> written = readPngPixels(bytes);
        ASSERT_TRUE(written);
        std::optional<PngFile> resolution = readPng(bytes);
        ASSERT_TRUE(resolution && resolution->hasResolution);
        EXPECT_NEAR(resolution->dpiX, dpi, 0.0254);
        EXPECT_NEAR(resolution->dpiY, dpi, 0.0254);

        ASSERT_EQ(written->width, expected->width);
        ASSERT_EQ(written->height, expected->height);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected->argb.size(); ++i) differing += written->argb[i] != expected->argb[i];
        EXPECT_EQ(differing, 0u);

        // Blended edges below 300 dpi are grey; otherwise the case's layout.
        bool blendedGrey = c.raster.mode == RasterMode::AsSpecified && dpi < 300;
        EXPECT_EQ(written->bitDepth, blendedGrey ? 8 : c.expectedBitDepth);
        EXPECT_EQ(written->colourType, c.expectedColourType);
    }
}

std::string caseName(const ::testing::TestParamInfo<PixelCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, PngPixelsTest, ::testing::ValuesIn(kCases), caseName);

// A bitmap of white and black rows, most of them repeats, with one pixel of
// another kind: the layout must widen for that pixel wherever it lies (in a
// row's first group of pixels, its last, or the part after the groups), and
// every pixel must come back as it was.
struct OddPixelCase {
    std::uint32_t pixel;
    int bitDepth;
    int colourType;
};

const OddPixelCase kOddPixels[] = {
    {0xFF000000, 1, PNG_COLOR_TYPE_GRAY},       // black: no wider layout
    {0xFF808080, 8, PNG_COLOR_TYPE_GRAY},       // grey
    {0xFF102030, 8, PNG_COLOR_TYPE_RGB},        // colour
    {0x80FFFFFF, 8, PNG_COLOR_TYPE_RGB_ALPHA},  // half transparent
};

TEST(PngLayout, WidensForOnePixelAnywhere) {
    startGraphicsPlatformOnce();
    constexpr int kHeight = 40;
    for (int width : {1, 15, 16, 17, 40}) {
        for (int x : {0, width / 2, width - 1}) {
            for (int y : {0, 20, kHeight - 1}) {
                for (const OddPixelCase& odd : kOddPixels) {
                    SCOPED_TRACE(testing::Message()
                                 << width << " wide, (" << x << ", " << y << ") " << std::hex << odd.pixel);
                    Gdiplus::Bitmap bitmap(width, kHeight);
                    std::vector<std::uint32_t> expected;
                    for (int row = 0; row < kHeight; ++row) {
                        for (int column = 0; column < width; ++column) {
                            std::uint32_t argb = row >= 10 && row < 30 && column % 3 == 0 ? 0xFF000000 : 0xFFFFFFFF;
                            if (row == y && column == x) argb = odd.pixel;
                            ASSERT_EQ(bitmap.SetPixel(column, row, Gdiplus::Color(argb)), Gdiplus::Ok);
                            expected.push_back(argb);
                        }
                    }
                    ASSERT_EQ(bitmap.SetResolution(300, 300), Gdiplus::Ok);
                    std::FILE* stream = std::tmpfile();
                    ASSERT_NE(stream, nullptr);
                    WriteError error;
                    ASSERT_TRUE(writePng(bitmap, stream, error)) << error.reason;
                    std::string bytes = contentsOfStream(stream);
                    std::fclose(stream);
                    std::optional<PngPixels> written = readPngPixels(bytes);
                    ASSERT_TRUE(written);
                    EXPECT_EQ(written->bitDepth, odd.bitDepth);
                    EXPECT_EQ(written->colourType, odd.colourType);
                    EXPECT_EQ(written->argb, expected);
                }
            }
        }
    }
}

}  // namespace
