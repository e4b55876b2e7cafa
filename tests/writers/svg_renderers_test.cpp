// SVG as librsvg, ImageMagick and Chromium draw it: each raster scans, and
// no pixel of the text line lies on the bars (viewers that ignore
// dominant-baseline put the line's glyphs above its top).
#include "consumer_render.h"
#include "decoders.h"
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

struct SvgCase {
    SvgRenderer renderer;
    double dpi;
};

void PrintTo(const SvgCase& c, std::ostream* os) { *os << nameOf(c.renderer) << " at " << c.dpi << " dpi"; }

struct Label {
    std::vector<std::string> data;
    std::string decoded;
};

const Label kLabels[] = {
    {{"Code 128"}, "Code 128"},
    {{"Lot 4711-\xC3\x84gypten"}, "Lot 4711-\xC4gypten"},
    {{"--gs1", "(01)09501101530003(17)261231(10)AB12"}, "01095011015300031726123110AB12"},
};

class SvgRenderers : public ScratchFolderTest, public ::testing::WithParamInterface<SvgCase> {};

TEST_P(SvgRenderers, ScanAndKeepTheTextOffTheBars) {
    const SvgCase& c = GetParam();
    for (const Label& label : kLabels) {
        SCOPED_TRACE(label.decoded);
        std::vector<std::string> args = {"-o", pathOf("s.svg")};
        args.insert(args.end(), label.data.begin(), label.data.end());
        ToolRun run = runTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::optional<SvgSymbol> svg = readSvg(fileContents(pathOf("s.svg")));
        ASSERT_TRUE(svg);
        const double pixelsPerMm = c.dpi / 25.4;
        std::optional<GreyImage> image =
            renderSvg(c.renderer, pathOf("s.svg"), c.dpi, static_cast<int>(std::ceil(svg->width * pixelsPerMm)),
                      static_cast<int>(std::ceil(svg->height * pixelsPerMm)));
        ASSERT_TRUE(image);
        DecodedSymbol decoded = decodeWithZXing(*image);
        EXPECT_TRUE(decoded.found && decoded.bytes == label.decoded);
        // The default layout: bars from 5 mm down 25 mm, the line 1 mm below.
        const std::vector<int> dark = darkPixelsPerRow(*image);
        const int top = static_cast<int>(std::ceil(5 * pixelsPerMm)) + 1;
        const int bottom = static_cast<int>(std::floor(30 * pixelsPerMm)) - 1;
        ASSERT_LT(bottom, image->height);
        const int middle = dark[static_cast<std::size_t>((top + bottom) / 2)];
        for (int y = top; y < bottom; ++y) {
            ASSERT_LE(std::abs(dark[static_cast<std::size_t>(y)] - middle), 2) << "text on the bars in row " << y;
        }
        int textPixels = 0;
        for (int y = bottom + 2; y < image->height; ++y) textPixels += dark[static_cast<std::size_t>(y)];
        EXPECT_GT(textPixels, 0) << "no text line drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Viewers, SvgRenderers,
                         ::testing::Values(SvgCase{SvgRenderer::Rsvg, 300}, SvgCase{SvgRenderer::Rsvg, 150},
                                           SvgCase{SvgRenderer::ImageMagick, 300}, SvgCase{SvgRenderer::Chromium, 300},
                                           SvgCase{SvgRenderer::Chromium, 96}),
                         [](const auto& test) {
                             std::string name = nameOf(test.param.renderer);
                             for (char& ch : name) {
                                 if (ch == '-') ch = '_';
                             }
                             return name + "_" + std::to_string(static_cast<int>(test.param.dpi)) + "dpi";
                         });

class SvgPixels : public ScratchFolderTest {};

// The pixel form at 1x: every edge on a whole CSS pixel, no grey at all
// across the bars, each module two pixels (0.5 mm at 96 dpi).
TEST_F(SvgPixels, ChromiumDrawsWholePixelsAtOneTimesZoom) {
    ASSERT_EQ(runTool({"-o", pathOf("p.svg"), "--svg-pixels", "--dpi", "96", "Lot 42"}).exitCode, 0);
    ToolRun pattern = runTool({"--pattern", "Lot 42"});
    const std::string modules = pattern.out.substr(0, pattern.out.find('\n'));
    const std::string svg = fileContents(pathOf("p.svg"));
    ASSERT_NE(svg.find("px\""), std::string::npos) << svg.substr(0, 200);
    std::optional<SvgSymbol> read = readSvg(svg);
    ASSERT_TRUE(read);
    std::optional<GreyImage> image = renderSvg(SvgRenderer::Chromium, pathOf("p.svg"), 96,
                                               static_cast<int>(read->width), static_cast<int>(read->height));
    ASSERT_TRUE(image);
    const int y = 19 + 40;  // within the bars: 5 mm is 19 dots at 96 dpi
    int grey = 0;
    for (int x = 0; x < image->width; ++x) {
        const int v = image->pixels[static_cast<std::size_t>(y) * image->width + x];
        if (v != 0 && v != 255) ++grey;
    }
    EXPECT_EQ(grey, 0);
    EXPECT_EQ(modulesOfRow(*image, y, 2), modules);
    EXPECT_TRUE(decodeWithZXing(*image).found);
}

}  // namespace
