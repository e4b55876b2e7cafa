// Quiet zones in modules: ten by default (at least the library's 5 mm),
// --quiet-zone N in modules, --margin-x in millimetres; not both.
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

struct QuietZoneCase {
    const char* name;
    std::vector<std::string> args;
    int marginDots;  // at 300 dpi, left of the first bar
};

// 1 mm modules are 12 dots at 300 dpi, 0.25 mm ones 3 dots; 5 mm is 59 dots.
const QuietZoneCase kQuietZoneCases[] = {
    {"WideModulesGetTenModules", {"--module-width", "1"}, 120},
    {"NarrowModulesKeepFiveMillimetres", {"--module-width", "0.25"}, 59},
    {"QuietZoneInModules", {"--module-width", "1", "--quiet-zone", "15"}, 180},
    {"MarginInMillimetres", {"--module-width", "1", "--margin-x", "2"}, 24},
};

void PrintTo(const QuietZoneCase& c, std::ostream* os) { *os << c.name; }

class QuietZone : public ScratchFolderTest, public ::testing::WithParamInterface<QuietZoneCase> {};

TEST_P(QuietZone, MarginLeftOfTheFirstBar) {
    std::vector<std::string> args = {"-o", pathOf("q.png"), "--no-text"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::optional<PngFile> png = readPng(fileContents(pathOf("q.png")));
    ASSERT_TRUE(png);
    const std::uint8_t* row = &png->image.pixels[static_cast<std::size_t>(png->image.height / 2) * png->image.width];
    int first = 0;
    while (first < png->image.width && row[first] != 0) ++first;
    EXPECT_EQ(first, GetParam().marginDots);
    int last = png->image.width - 1;
    while (last >= 0 && row[last] != 0) --last;
    EXPECT_EQ(png->image.width - 1 - last, GetParam().marginDots);
}

INSTANTIATE_TEST_SUITE_P(Margins, QuietZone, ::testing::ValuesIn(kQuietZoneCases),
                         [](const auto& test) { return std::string(test.param.name); });

class QuietZoneWarning : public ScratchFolderTest {};

TEST_F(QuietZoneWarning, FewerThanTenModulesIsWrittenWithAWarning) {
    ToolRun run = runTool({"-o", pathOf("q.png"), "--quiet-zone", "4"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "kvra2: warning: a quiet zone of 4 modules is less than the 10 that scanners need\n");
    EXPECT_TRUE(fileExists(pathOf("q.png")));
}

// Settings that no print can honour: one line, the usage status, no file.
struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

const RefusedCase kRefusedCases[] = {
    {"QuietZoneAndMargin",
     {"--quiet-zone", "10", "--margin-x", "3"},
     "kvra2: --quiet-zone (in modules) and --margin-x (in mm) set the same margin; give one\n"},
    {"NegativeQuietZone", {"--quiet-zone", "-1"}, "kvra2: --quiet-zone: '-1' must not be negative\n"},
    {"QuietZoneNotANumber", {"--quiet-zone", "ten"}, "kvra2: --quiet-zone: 'ten' is not a finite number\n"},
    {"SnapAndExact",
     {"--snap", "--exact"},
     "kvra2: --snap rounds to whole dots and --exact keeps the millimetres; give one\n"},
    {"ModuleBelowHalfADot",
     {"--dpi", "0.001"},
     "kvra2: a module of 0.5 mm is 2e-05 dots at 0.001 dpi, too little to round to one; raise --dpi to 26 or "
     "give --exact\n"},
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedPrint : public ScratchFolderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPrint, OneLineUsageStatusNoFile) { expectUsageErrorAndNoFile(GetParam().args, GetParam().message); }

INSTANTIATE_TEST_SUITE_P(EachSetting, RefusedPrint, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
