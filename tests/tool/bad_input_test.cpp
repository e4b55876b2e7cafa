// Bad input: one line on standard error, the exit status that says what
// went wrong, and no output file, not even a partial or temporary one.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr int kUsage = 2;
constexpr int kData = 1;

struct BadInput {
    const char* name;
    std::vector<std::string> args;  // "@" at the start stands for the scratch folder
    int exitCode;
    std::string message;  // part of the one line on standard error
};

const BadInput kBadInputs[] = {
    {"UnknownOption", {"--frobnicate"}, kUsage, "unknown option '--frobnicate'"},
    {"UnknownShortOption", {"-q"}, kUsage, "unknown option '-q'"},
    {"MissingValue", {"-o", "@/x.png", "--dpi"}, kUsage, "option '--dpi' needs a value"},
    {"NumberDoesNotParse", {"--dpi", "300dpi"}, kUsage, "--dpi: '300dpi' is not a finite number"},
    {"NumberNotFinite", {"--module-width", "inf"}, kUsage, "--module-width: 'inf' is not a finite number"},
    {"NumberNaN", {"--bar-height", "nan"}, kUsage, "--bar-height: 'nan' is not a finite number"},
    {"NumberBeyondFloat", {"--text-size", "1e39"}, kUsage, "--text-size: '1e39' is not a finite number"},
    {"DpiZero", {"--dpi", "0"}, kUsage, "--dpi: '0' must be greater than 0"},
    {"DpiNegative", {"--dpi", "-300"}, kUsage, "--dpi: '-300' must be greater than 0"},
    {"NegativeMargin", {"--margin-x", "-1"}, kUsage, "--margin-x: '-1' must not be negative"},
    {"DpiYieldsNoBitmap", {"-o", "@/x.png", "--exact", "--dpi", "0.001"}, kData, "no bitmap"},
    {"SizeYieldsNoBitmap", {"-o", "@/x.pbm", "--module-width", "1e30"}, kData, "no bitmap"},
    {"DataTooLong",
     {"-o", "@/x.png", std::string(100, 'A')},
     kData,
     "the data is 100 bytes long, the library takes at most 99"},
    {"DataEmpty", {"-o", "@/x.png", ""}, kData, "the data is empty"},
    {"DataYieldsNoPattern", {"-o", "@/x.svg", "~000"}, kData, "'~000' yields no symbol"},
    {"Gs1YieldsNoPattern", {"-o", "@/x.png", "--gs1", "()"}, kData, "'(' at character 1 opens no AI"},
    // --pattern refuses what rendering refuses, even when escapes would shorten it.
    {"PatternDataTooLong",
     {"--pattern", std::string(94, 'a') + "~065~066"},
     kData,
     "the data is 102 bytes long, the library takes at most 99"},
    {"PatternYieldsNothing", {"--pattern", "~200"}, kData, "'~200' yields no symbol"},
    {"FolderMissing", {"-o", "@/missing/x.png"}, kData, "No such file or directory"},
    {"FolderIsAFile", {"-o", "@/plain.txt/x.svg"}, kData, "Not a directory"},
    {"TargetIsAFolder", {"-o", "@/taken.png"}, kData, "Is a directory"},
    {"UnknownExtension", {"-o", "@/x.gif"}, kUsage, "'@/x.gif': unknown output format"},
    {"NoExtension", {"-o", "@/label"}, kUsage, "unknown output format"},
    {"TwoDataArguments", {"one", "two"}, kUsage, "'two' is one too many"},
    {"CheckWithoutGs1", {"--check", "(01)1"}, kUsage, "--check validates GS1 data and needs --gs1"},
    {"NoCheckWithoutGs1", {"--no-check", "A"}, kUsage, "--no-check turns the GS1 check into warnings and needs --gs1"},
    {"Gs1FindingByDefault",
     {"-o", "@/x.png", "--gs1", "(21)ABC"},
     kData,
     "(21) ABC: needs (01), (03) or (8006) on the same label"},
    {"FontNameTooLong", {"--font", std::string(32, 'F')}, kUsage, "the family name is 32 bytes long"},
    {"BatchWithData", {"--batch", "@/plain.txt", "X"}, kUsage, "give no DATA argument"},
    {"BatchToStandardOutput", {"--batch", "@/plain.txt", "-o", "-"}, kUsage, "cannot write to standard output"},
    {"BatchFileMissing", {"--batch", "@/none.txt", "-o", "@/b.png"}, kData, "cannot read '@/none.txt'"},
    {"Gs1CheckFinding",
     {"-o", "@/x.png", "--gs1", "--check", "(01)09501101530004"},
     kData,
     "(01) 09501101530004: check digit 4 is wrong"},
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputTest : public ScratchFolderTest, public ::testing::WithParamInterface<BadInput> {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        std::ofstream(pathOf("plain.txt")) << "A\n";
        std::filesystem::create_directory(pathOf("taken.png"));
    }
    std::string expand(const std::string& text) const {
        std::string out = text;
        for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + folder.size())) {
            out.replace(at, 1, folder);
        }
        return out;
    }
};

TEST_P(BadInputTest, OneLineAnExitStatusAndNoFile) {
    const BadInput& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(expand(a));
    ToolRun run = runTool(args, folder);
    EXPECT_EQ(run.exitCode, c.exitCode);
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(lines[0].rfind("kvra2: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(expand(c.message)), std::string::npos) << lines[0];
    EXPECT_EQ(run.out, "");
    // Nothing but what the fixture made: no output, no temporary file.
    EXPECT_EQ(entries(), (std::vector<std::string>{"plain.txt", "taken.png"}));
    EXPECT_TRUE(std::filesystem::is_empty(pathOf("taken.png")));
}

INSTANTIATE_TEST_SUITE_P(EachProblem, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& test) { return std::string(test.param.name); });

class FailedRun : public ScratchFolderTest {};

TEST_F(FailedRun, LeavesAnExistingFileAsItWas) {
    std::ofstream(pathOf("label.png")) << "previous label";
    ToolRun run = runTool({"-o", pathOf("label.png"), "~000"});
    EXPECT_EQ(run.exitCode, kData);
    EXPECT_EQ(fileContents(pathOf("label.png")), "previous label");
    EXPECT_EQ(entries(), std::vector<std::string>{"label.png"});
}

TEST_F(FailedRun, SuccessfulRunReplacesItWhole) {
    std::ofstream(pathOf("label.svg")) << "previous label";
    ASSERT_EQ(runTool({"-o", pathOf("label.svg")}).exitCode, 0);
    EXPECT_EQ(fileContents(pathOf("label.svg")).rfind("<?xml", 0), 0u);
    EXPECT_EQ(entries(), std::vector<std::string>{"label.svg"});
}

}  // namespace
