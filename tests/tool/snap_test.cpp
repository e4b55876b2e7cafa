// --snap gives every module, and so every bar and space, whole dots.
#include "image_files.h"
#include "scratch_folder.h"
#include "symbol_cases.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

struct SnapCase {
    const char* moduleWidth;
    int dots;  // per module at 203 dpi
};

const SnapCase kSnapCases[] = {{"0.5", 4}, {"0.33", 3}, {"0.25", 2}, {"0.19", 2}, {"0.1", 1}};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.moduleWidth << " mm"; }

class Snap : public ScratchFolderTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snap, BarsAreWholeMultiplesOfOneDotAt203Dpi) {
    const SnapCase& c = GetParam();
    ToolRun run = runTool(
        {"-o", pathOf("s.png"), "--dpi", "203", "--snap", "--no-text", "--module-width", c.moduleWidth, "Snap 4711"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("(" + std::to_string(c.dots) + " dots at 203 dpi)"), std::string::npos) << run.err;
    std::optional<PngFile> png = readPng(fileContents(pathOf("s.png")));
    ASSERT_TRUE(png);

    std::vector<int> expected;
    for (int modules : moduleRuns(modulesOf({"", "Snap 4711", false, ""}), '1')) expected.push_back(modules * c.dots);
    std::vector<int> bars = darkRunsOfRow(png->image, png->image.height / 2);
    EXPECT_EQ(bars, expected);
}

INSTANTIATE_TEST_SUITE_P(ModuleWidths, Snap, ::testing::ValuesIn(kSnapCases));

class NoSnap : public ScratchFolderTest {};

// The fault whole dots mend: 0.33 mm is 2.64 dots, so with --exact equal bars
// come out unequal.
TEST_F(NoSnap, ExactWidthGivesUnequalBars) {
    ToolRun run =
        runTool({"-o", pathOf("s.png"), "--dpi", "203", "--exact", "--no-text", "--module-width", "0.33", "Snap 4711"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::optional<PngFile> png = readPng(fileContents(pathOf("s.png")));
    ASSERT_TRUE(png);
    std::vector<int> bars = darkRunsOfRow(png->image, png->image.height / 2);
    std::vector<int> modules = moduleRuns(modulesOf({"", "Snap 4711", false, ""}), '1');
    ASSERT_EQ(bars.size(), modules.size());
    bool unequal = false;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        for (std::size_t j = 0; j < bars.size(); ++j) {
            if (modules[i] == modules[j] && bars[i] != bars[j]) unequal = true;
        }
    }
    EXPECT_TRUE(unequal);
}

}  // namespace
