// --exact: the millimetres as given on an image rounded up to whole pixels,
// and from 300 dpi every bar placed from its own left edge, so that bars of
// one width are one width in pixels wherever they stand.
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ExactCase {
    float dpi;
    const char* moduleWidth;
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.dpi << " dpi, " << c.moduleWidth << " mm"; }

class ExactLayout : public ScratchFolderTest, public ::testing::WithParamInterface<ExactCase> {};

std::vector<int> runsOf(const std::string& row, char kind) {
    std::vector<int> runs;
    for (std::size_t i = 0; i < row.size();) {
        std::size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i]) ++run;
        if (row[i] == kind) runs.push_back(static_cast<int>(run));
        i += run;
    }
    return runs;
}

TEST_P(ExactLayout, BarsAreTheirOwnWidthInPixels) {
    const ExactCase& c = GetParam();
    const std::string data = "(01)09501101530003(17)261231(10)AB12";
    ASSERT_EQ(runTool({"-o", pathOf("e.png"), "--exact", "--dpi", std::to_string(c.dpi), "--module-width",
                       c.moduleWidth, "--gs1", "--no-check", data})
                  .exitCode,
              0);
    ToolRun pattern = runTool({"--pattern", "--gs1", "--no-check", data});
    const std::string modules = pattern.out.substr(0, pattern.out.find('\n'));
    std::optional<PngFile> png = readPng(fileContents(pathOf("e.png")));
    ASSERT_TRUE(png);
    const double pixelsPerModule = std::stod(c.moduleWidth) * c.dpi / 25.4;
    std::string row;
    const int y = png->image.height / 3;
    for (int x = 0; x < png->image.width; ++x) {
        row.push_back(png->image.pixels[static_cast<std::size_t>(y) * png->image.width + x] < 128 ? '1' : '0');
    }
    const std::vector<int> bars = runsOf(row, '1');
    const std::vector<int> expected = runsOf(modules, '1');
    ASSERT_EQ(bars.size(), expected.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i], static_cast<int>(std::lround(expected[i] * pixelsPerModule))) << "bar " << i;
    }
    // The image covers the millimetres: the right quiet zone keeps its 5 mm.
    const double widthMm = static_cast<double>(modules.size()) * std::stod(c.moduleWidth) + 2 * 5.0;
    EXPECT_GE(png->image.width, widthMm * c.dpi / 25.4 - 1e-6);
    EXPECT_LT(png->image.width, widthMm * c.dpi / 25.4 + 1);
}

INSTANTIATE_TEST_SUITE_P(Sharp, ExactLayout,
                         ::testing::Values(ExactCase{300, "0.19"}, ExactCase{300, "0.33"}, ExactCase{600, "0.19"},
                                           ExactCase{600, "0.254"}));

// Below 300 dpi edges are blended, but the image is still rounded up.
TEST_F(ExactLayout, ImageIsRoundedUpAt96Dpi) {
    ASSERT_EQ(runTool({"-o", pathOf("e.png"), "--exact", "--dpi", "96", "--no-text", "Lot 42"}).exitCode, 0);
    ToolRun pattern = runTool({"--pattern", "Lot 42"});
    const std::size_t modules = pattern.out.find('\n');
    std::optional<PngFile> png = readPng(fileContents(pathOf("e.png")));
    ASSERT_TRUE(png);
    const double widthPixels = (static_cast<double>(modules) * 0.5 + 10) * 96 / 25.4;
    EXPECT_EQ(png->image.width, static_cast<int>(std::ceil(widthPixels)));
}

}  // namespace
