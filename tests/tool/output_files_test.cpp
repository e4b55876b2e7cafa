// The tool's PNG, SVG and PBM files, read back and read by real scanners.
#include "image_files.h"
#include "scratch_folder.h"
#include "symbol_cases.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The whole pixels that cover a length: --exact rounds the image up.
int pixelsCovering(double millimetres, float dpi) {
    return static_cast<int>(std::ceil(millimetres * dpi / 25.4 - 1e-6));
}

// Whole dots for a length, as the tool rounds raster output by default.
int dotsFor(double millimetres, float dpi) { return static_cast<int>(std::lround(millimetres * dpi / 25.4)); }

// Width of a whole-dot symbol of the default geometry (0.5 mm modules, a
// quiet zone of the larger of 5 mm and 10 modules on each side).
int wholeDotWidth(std::size_t modules, float dpi) {
    int module = dotsFor(0.5, dpi);
    return static_cast<int>(modules) * module + 2 * std::max(dotsFor(5, dpi), 10 * module);
}

std::vector<std::string> argsFor(const SymbolCase& c, const std::string& output) {
    std::vector<std::string> args = {"-o", output};
    if (c.gs1) args.push_back("--gs1");
    args.push_back("--");
    args.push_back(c.data);
    return args;
}

void expectScannersRead(const GreyImage& image, const SymbolCase& c) {
    DecodedSymbol zxing = decodeWithZXing(image);
    ASSERT_TRUE(zxing.found) << "ZXing";
    EXPECT_EQ(zxing.bytes, c.decoded);
    EXPECT_EQ(zxing.symbologyIdentifier, c.gs1 ? "]C1" : "]C0");
    DecodedSymbol zbar = decodeWithZBar(image);
    ASSERT_TRUE(zbar.found) << "ZBar";
    EXPECT_EQ(zbar.bytes, c.decoded);
}

class OutputFile : public ScratchFolderTest, public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(OutputFile, PngIsTheBitmapAtItsResolution) {
    const SymbolCase& c = GetParam();
    ToolRun run = runTool(argsFor(c, pathOf("label.png")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A GS1 label's default bars are GS1's 31.75 mm, so nothing is said.
    EXPECT_TRUE(run.err.empty()) << run.err;
    std::optional<PngFile> png = readPng(fileContents(pathOf("label.png")));
    ASSERT_TRUE(png);
    // 300 dpi: (margins + modules) x (margins + bars + text band) in whole
    // dots: 6-dot modules, 60-dot quiet zones; 59 + 295 + 59 + 50 rows, the
    // bars of GS1 375 dots.
    EXPECT_EQ(png->image.width, wholeDotWidth(modulesOf(c).size(), 300));
    EXPECT_EQ(png->image.height, c.gs1 ? 543 : 463);
    expectScannersRead(png->image, c);
}

TEST_P(OutputFile, PbmHoldsTheBitmapsBlackPixels) {
    const SymbolCase& c = GetParam();
    ASSERT_EQ(runTool(argsFor(c, pathOf("label.png"))).exitCode, 0);
    ToolRun run = runTool(argsFor(c, pathOf("label.pbm")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string pbm = fileContents(pathOf("label.pbm"));
    std::optional<PngFile> png = readPng(fileContents(pathOf("label.png")));
    ASSERT_TRUE(png);
    std::string header = "P4\n" + std::to_string(png->image.width) + " " + std::to_string(png->image.height) + "\n";
    EXPECT_EQ(pbm.substr(0, header.size()), header);
    std::optional<GreyImage> bits = readPbm(pbm);
    ASSERT_TRUE(bits);
    // At 300 dpi the bitmap is pure black and white, so the bits match it exactly.
    ASSERT_EQ(bits->pixels.size(), png->image.pixels.size());
    for (std::size_t i = 0; i < bits->pixels.size(); ++i) {
        ASSERT_EQ(bits->pixels[i], png->image.pixels[i] < 128 ? 0 : 255) << "pixel " << i;
    }
    expectScannersRead(*bits, c);
}

TEST_P(OutputFile, SvgHasOneRectanglePerBarInMillimetres) {
    const SymbolCase& c = GetParam();
    ToolRun run = runTool(argsFor(c, pathOf("label.svg")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::optional<SvgSymbol> svg = readSvg(fileContents(pathOf("label.svg")));
    ASSERT_TRUE(svg);
    std::string modules = modulesOf(c);
    ASSERT_FALSE(modules.empty());
    EXPECT_DOUBLE_EQ(svg->width, static_cast<double>(modules.size()) * 0.5 + 10);
    const double bars = c.gs1 ? 31.75 : 25;
    EXPECT_NEAR(svg->height, 39.233334 + (bars - 25), 1e-5);
    // Millimetres on paper, the same numbers as user units.
    EXPECT_EQ(svg->widthAttribute.substr(svg->widthAttribute.size() - 2), "mm");
    EXPECT_EQ(svg->heightAttribute.substr(svg->heightAttribute.size() - 2), "mm");

    std::vector<SvgRect> expected;
    for (std::size_t i = 0; i < modules.size();) {
        std::size_t bar = 0;
        while (i + bar < modules.size() && modules[i + bar] == '1') ++bar;
        if (bar > 0) expected.push_back({5 + 0.5 * static_cast<double>(i), 5, 0.5 * static_cast<double>(bar), bars});
        i += bar > 0 ? bar : 1;
    }
    ASSERT_EQ(svg->bars.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(svg->bars[k].x, expected[k].x, 1e-5) << "bar " << k;
        EXPECT_NEAR(svg->bars[k].width, expected[k].width, 1e-6) << "bar " << k;
        EXPECT_EQ(svg->bars[k].y, 5);
        EXPECT_NEAR(svg->bars[k].height, expected[k].height, 1e-6);
    }
    expectScannersRead(rasterise(*svg, 12), c);
}

std::string caseName(const ::testing::TestParamInfo<SymbolCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(PlainAndGs1, OutputFile, ::testing::ValuesIn(kSymbolCases), caseName);

class SvgDocument : public ScratchFolderTest {};

// "A" is START B 11010010000, A 10100011000, check character B 10001011000
// and STOP 1100011101011: bars written out by hand at 1 mm per module.
TEST_F(SvgDocument, IsExactlyTheExpectedText) {
    ToolRun run = runTool({"-o", pathOf("a.svg"), "--module-width", "1", "--margin-x", "0", "--margin-y", "0",
                           "--bar-height", "10", "--no-text", "A"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string bars;
    for (auto [x, width] : std::vector<std::pair<int, int>>{{0, 2},
                                                            {3, 1},
                                                            {6, 1},
                                                            {11, 1},
                                                            {13, 1},
                                                            {17, 2},
                                                            {22, 1},
                                                            {26, 1},
                                                            {28, 2},
                                                            {33, 2},
                                                            {38, 3},
                                                            {42, 1},
                                                            {44, 2}}) {
        bars +=
            "<rect x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"10\"/>\n";
    }
    EXPECT_EQ(fileContents(pathOf("a.svg")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"46mm\" height=\"10mm\" "
              "viewBox=\"0 0 46 10\" stroke=\"none\" shape-rendering=\"crispEdges\">\n"
              "<rect x=\"0\" y=\"0\" width=\"46\" height=\"10\" fill=\"#ffffff\"/>\n"
              "<g fill=\"#000000\">\n" +
                  bars +
                  "</g>\n"
                  "</svg>\n");
}

class SvgText : public ScratchFolderTest {};

// The line is what a scanner reads: "~065" is an 'A'.
TEST_F(SvgText, IsTheScannedDataInTheConfiguredFamilyAndSize) {
    ToolRun run = runTool({"-o", pathOf("t.svg"), "--font", "DejaVu Serif", "--text-size", "9", "--margin-x", "2",
                           "--margin-y", "3", "--bar-height", "10", "--text-align", "left", "A&B<~065>\"x\""});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::optional<SvgSymbol> svg = readSvg(fileContents(pathOf("t.svg")));
    ASSERT_TRUE(svg && svg->text);
    EXPECT_EQ(*svg->text, "A&amp;B&lt;A&gt;&quot;x&quot;");
    // Top of the text 1 mm below the bars, its baseline an ascent (0.93 em)
    // lower; one em = 9 pt = 3.175 mm.
    EXPECT_NE(svg->textAttributes.find("x=\"2\" y=\"16.95275\""), std::string::npos) << svg->textAttributes;
    EXPECT_NE(svg->textAttributes.find("font-family=\"DejaVu Serif, sans-serif\""), std::string::npos);
    EXPECT_NE(svg->textAttributes.find("font-size=\"3.175\""), std::string::npos) << svg->textAttributes;
    EXPECT_NEAR(svg->height, 3 + 10 + 3 + 3.175, 1e-5);
}

TEST_F(SvgText, IsLeftOutWithNoText) {
    ASSERT_EQ(runTool({"-o", pathOf("t.svg"), "--no-text"}).exitCode, 0);
    std::optional<SvgSymbol> svg = readSvg(fileContents(pathOf("t.svg")));
    ASSERT_TRUE(svg);
    EXPECT_FALSE(svg->text);
    EXPECT_DOUBLE_EQ(svg->height, 35);
}

class PngResolution : public ScratchFolderTest, public ::testing::WithParamInterface<float> {};

TEST_P(PngResolution, RecordedResolutionIsTheDpi) {
    float dpi = GetParam();
    ToolRun run = runTool({"-o", pathOf("r.png"), "--dpi", std::to_string(dpi)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::optional<PngFile> png = readPng(fileContents(pathOf("r.png")));
    ASSERT_TRUE(png);
    ASSERT_TRUE(png->hasResolution);
    // pHYs stores whole dots per metre.
    EXPECT_NEAR(png->dpiX, dpi, 0.0254);
    EXPECT_NEAR(png->dpiY, dpi, 0.0254);
    EXPECT_EQ(png->image.width, wholeDotWidth(123, dpi));
    // Millimetres as given with --exact.
    ASSERT_EQ(runTool({"-o", pathOf("e.png"), "--exact", "--dpi", std::to_string(dpi)}).exitCode, 0);
    std::optional<PngFile> exact = readPng(fileContents(pathOf("e.png")));
    ASSERT_TRUE(exact);
    // The image is rounded up to whole pixels, never the right quiet zone down.
    EXPECT_EQ(exact->image.width, pixelsCovering(71.5, dpi));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PngResolution, ::testing::Values(96.0f, 150.0f, 203.0f, 300.0f, 600.0f));

class StandardOutput : public ScratchFolderTest {};

TEST_F(StandardOutput, DashWritesThePngToStandardOutputOnly) {
    ToolRun run = runTool({"-o", "-", "--dpi", "203"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::optional<PngFile> png = readPng(run.out);
    ASSERT_TRUE(png);
    EXPECT_NEAR(png->dpiX, 203, 0.0254);
    expectScannersRead(png->image, kSymbolCases[0]);
    EXPECT_TRUE(entries().empty());
}

TEST_F(StandardOutput, DefaultOutputIsCode128PngInTheCurrentFolder) {
    ToolRun run = runTool({}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(entries(), std::vector<std::string>{"code128.png"});
    std::optional<PngFile> png = readPng(fileContents(pathOf("code128.png")));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->image.width, 858);  // 123 modules of 6 dots, 60-dot quiet zones
    EXPECT_EQ(png->image.height, 463);
}

}  // namespace
