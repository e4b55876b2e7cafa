// Raster output in whole dots by default: black and white pixels only,
// bars of exactly their modules' dots, read by real scanners at every
// resolution a label printer or a screen has.
#include "image_files.h"
#include "scan_corpus.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

struct PrintCase {
    float dpi;
    const char* moduleWidth;
};

std::vector<PrintCase> printCases() {
    std::vector<PrintCase> cases;
    for (float dpi : {96.0f, 150.0f, 203.0f, 300.0f, 600.0f}) {
        for (const char* width : {"0.25", "0.33", "0.5"}) cases.push_back({dpi, width});
    }
    return cases;
}

int moduleDots(const PrintCase& c) {
    return std::max(1, static_cast<int>(std::lround(std::stod(c.moduleWidth) * c.dpi / 25.4)));
}

std::string caseName(const ::testing::TestParamInfo<PrintCase>& info) {
    std::string width = info.param.moduleWidth;
    width.replace(width.find('.'), 1, "_");
    return std::to_string(static_cast<int>(info.param.dpi)) + "dpi_" + width + "mm";
}

class WholeDots : public ScratchFolderTest, public ::testing::WithParamInterface<PrintCase> {
protected:
    ToolRun render(const SymbolCase& symbol, const std::string& file, std::vector<std::string> extra = {}) {
        const PrintCase& c = GetParam();
        std::vector<std::string> args = {"-o",         pathOf(file), "--dpi", std::to_string(c.dpi), "--module-width",
                                         c.moduleWidth};
        args.insert(args.end(), extra.begin(), extra.end());
        appendData(args, symbol);
        return runTool(args);
    }
};

TEST_P(WholeDots, EveryPixelIsBlackOrWhite) {
    ASSERT_EQ(render(scanCorpus()[0], "s.png").exitCode, 0);
    std::optional<PngFile> png = readPng(fileContents(pathOf("s.png")));
    ASSERT_TRUE(png);
    std::set<int> levels(png->image.pixels.begin(), png->image.pixels.end());
    EXPECT_EQ(levels, (std::set<int>{0, 255}));
}

TEST_P(WholeDots, BarsAreTheirModulesInDots) {
    const SymbolCase& symbol = scanCorpus()[8];
    ASSERT_EQ(render(symbol, "s.png", {"--no-text"}).exitCode, 0);
    std::optional<PngFile> png = readPng(fileContents(pathOf("s.png")));
    ASSERT_TRUE(png);
    std::vector<int> expected;
    for (int modules : moduleRuns(modulesOf(symbol), '1')) expected.push_back(modules * moduleDots(GetParam()));
    EXPECT_EQ(darkRunsOfRow(png->image, png->image.height / 2), expected);
}

TEST_P(WholeDots, ScannersReadTheWholeCorpusFromPngAndPbm) {
    bool zbarToo = moduleDots(GetParam()) >= 2;  // ZBar misses some one-dot symbols from any generator
    for (const SymbolCase& symbol : scanCorpus()) {
        for (const char* file : {"c.png", "c.pbm"}) {
            ToolRun run = render(symbol, file);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            std::string bytes = fileContents(pathOf(file));
            std::optional<GreyImage> image =
                file[2] == 'p' && file[3] == 'n' ? std::optional<GreyImage>(readPng(bytes)->image) : readPbm(bytes);
            ASSERT_TRUE(image) << file;
            DecodedSymbol zxing = decodeWithZXing(*image);
            EXPECT_TRUE(zxing.found && zxing.bytes == symbol.decoded) << "ZXing, " << symbol.name << ", " << file;
            if (!zbarToo) continue;
            DecodedSymbol zbar = decodeWithZBar(*image);
            EXPECT_TRUE(zbar.found && zbar.bytes == symbol.decoded) << "ZBar, " << symbol.name << ", " << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DpiByModuleWidth, WholeDots, ::testing::ValuesIn(printCases()), caseName);

class ModuleWidthNote : public ScratchFolderTest {};

// 0.33 mm at 96 dpi is 1.25 dots: drawn as one dot, 23 % narrower.
TEST_F(ModuleWidthNote, WarnsWhenWholeDotsMoveTheModuleByMoreThanFivePercent) {
    ToolRun run = runTool({"-o", pathOf("s.png"), "--dpi", "96", "--module-width", "0.33"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
              "kvra2: warning: module width snapped to 0.2646 mm (1 dots at 96 dpi), -20 % off the 0.33 mm asked "
              "for; --exact keeps it\n");
    run = runTool({"-o", pathOf("s.png"), "--dpi", "203", "--module-width", "0.5"});
    EXPECT_EQ(run.err, "");
    run = runTool({"-o", pathOf("s.png"), "--dpi", "96", "--exact", "--module-width", "0.33"});
    EXPECT_EQ(run.err, "");
}

TEST_F(ModuleWidthNote, ExactKeepsTheBlendedEdgesBelow300Dpi) {
    ASSERT_EQ(runTool({"-o", pathOf("e.png"), "--dpi", "203", "--exact"}).exitCode, 0);
    std::optional<PngFile> png = readPng(fileContents(pathOf("e.png")));
    ASSERT_TRUE(png);
    std::set<int> levels(png->image.pixels.begin(), png->image.pixels.end());
    EXPECT_GT(levels.size(), 2u);
}

}  // namespace
