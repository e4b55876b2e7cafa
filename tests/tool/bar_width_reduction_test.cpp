// --bwr: every bar narrower by the reduction, every space wider by as much,
// in whole dots for raster output, in exact millimetres for SVG.
#include "image_files.h"
#include "scan_corpus.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

template <typename Case>
std::string nameOf(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

struct ReductionCase {
    float dpi;
    const char* moduleWidth;
    const char* reduction;
    int moduleDots;
    int reductionDots;
};

const ReductionCase kReductionCases[] = {
    {203, "0.5", "1dot", 4, 1},    {203, "0.375", "1dot", 3, 1}, {300, "0.5", "2dots", 6, 2},
    {300, "0.33", "0.0847", 4, 1}, {600, "0.25", "0.085", 6, 2}, {600, "0.5", "-1dot", 12, -1},
    {300, "0.5", "3dots", 6, 3},
};

void PrintTo(const ReductionCase& c, std::ostream* os) {
    *os << c.dpi << " dpi, " << c.moduleWidth << " mm, --bwr " << c.reduction;
}

std::vector<int> lightRunsBetweenBars(const GreyImage& image, int y) {
    const std::uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
    std::vector<int> runs;
    int x = 0;
    while (x < image.width && row[x] >= 128) ++x;
    while (x < image.width) {
        while (x < image.width && row[x] < 128) ++x;
        int start = x;
        while (x < image.width && row[x] >= 128) ++x;
        if (x < image.width) runs.push_back(x - start);
    }
    return runs;
}

class BarWidthReduction : public ScratchFolderTest, public ::testing::WithParamInterface<ReductionCase> {};

TEST_P(BarWidthReduction, BarsLoseAndSpacesGainTheReductionInDots) {
    const ReductionCase& c = GetParam();
    const SymbolCase& symbol = scanCorpus()[8];
    std::vector<std::string> args = {
        "-o",    pathOf("r.png"), "--dpi",    std::to_string(c.dpi), "--module-width", c.moduleWidth,
        "--bwr", c.reduction,     "--no-text"};
    appendData(args, symbol);
    ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The GS1 symbol may hear GS1's size rules for narrow modules; nothing else is said.
    for (const std::string& line : linesOf(run.err)) EXPECT_NE(line.find("below GS1's"), std::string::npos) << line;
    std::optional<PngFile> png = readPng(fileContents(pathOf("r.png")));
    ASSERT_TRUE(png);
    std::string modules = modulesOf(symbol);
    std::vector<int> bars, spaces;
    for (int n : moduleRuns(modules, '1')) bars.push_back(n * c.moduleDots - c.reductionDots);
    for (int n : moduleRuns(modules, '0')) spaces.push_back(n * c.moduleDots + c.reductionDots);
    int y = png->image.height / 2;
    EXPECT_EQ(darkRunsOfRow(png->image, y), bars);
    EXPECT_EQ(lightRunsBetweenBars(png->image, y), spaces);
    // A scanner allows for some spread, not for half a module of it.
    if (std::abs(c.reductionDots) * 4 > c.moduleDots) return;
    DecodedSymbol zxing = decodeWithZXing(png->image);
    EXPECT_TRUE(zxing.found && zxing.bytes == symbol.decoded);
}

INSTANTIATE_TEST_SUITE_P(DpiModuleReduction, BarWidthReduction, ::testing::ValuesIn(kReductionCases));

class BarWidthReductionSvg : public ScratchFolderTest {};

TEST_F(BarWidthReductionSvg, EveryBarIsNarrowerByTheMillimetresAndKeepsItsLeftEdge) {
    ToolRun run =
        runTool({"-o", pathOf("r.svg"), "--module-width", "1", "--margin-x", "0", "--bwr", "0.25", "--no-text", "A"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::optional<SvgSymbol> svg = readSvg(fileContents(pathOf("r.svg")));
    ASSERT_TRUE(svg);
    // "A": bars of START B, A, the check character and STOP at 1 mm a module.
    const std::vector<std::pair<int, int>> bars = {{0, 2},  {3, 1},  {6, 1},  {11, 1}, {13, 1}, {17, 2}, {22, 1},
                                                   {26, 1}, {28, 2}, {33, 2}, {38, 3}, {42, 1}, {44, 2}};
    ASSERT_EQ(svg->bars.size(), bars.size());
    for (std::size_t k = 0; k < bars.size(); ++k) {
        EXPECT_DOUBLE_EQ(svg->bars[k].x, bars[k].first) << "bar " << k;
        EXPECT_DOUBLE_EQ(svg->bars[k].width, bars[k].second - 0.25) << "bar " << k;
    }
}

struct RefusedReduction {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

const RefusedReduction kRefusedReductions[] = {
    {"MoreThanHalfAModule",
     {"--bwr", "4dots"},
     "kvra2: a bar width reduction of 4 dots at 300 dpi would leave bars of 2; every bar and space keeps one dot "
     "and half a module, so 6-dot modules allow at most 3; give --bwr 3dots\n"},
    {"WidenedBarsLeaveThinSpaces",
     {"--bwr", "-0.3"},
     "kvra2: a bar width reduction of -0.3 mm is -4 dots at 300 dpi and would leave spaces of 2; every bar and "
     "space keeps one dot and half a module, so 6-dot modules allow at most 3; give --bwr -3dots\n"},
    {"OneDotModules",
     {"--dpi", "96", "--module-width", "0.25", "--bwr", "1dot"},
     "kvra2: a bar width reduction of 1 dots at 96 dpi would leave bars of 0; every bar and space keeps one dot "
     "and half a module, so 1-dot modules allow at most 0; leave --bwr out\n"},
    {"NotALength", {"--bwr", "thin"}, "kvra2: --bwr: 'thin' is neither millimetres nor dots (0.05, 1dot)\n"},
    {"DotsWithoutNumber", {"--bwr", "dots"}, "kvra2: --bwr: 'dots' is neither millimetres nor dots (0.05, 1dot)\n"},
};

void PrintTo(const RefusedReduction& c, std::ostream* os) { *os << c.name; }

class RefusedBarWidthReduction : public ScratchFolderTest, public ::testing::WithParamInterface<RefusedReduction> {};

TEST_P(RefusedBarWidthReduction, OneLineUsageStatusNoFile) {
    expectUsageErrorAndNoFile(GetParam().args, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(EachReduction, RefusedBarWidthReduction, ::testing::ValuesIn(kRefusedReductions),
                         nameOf<RefusedReduction>);

}  // namespace
