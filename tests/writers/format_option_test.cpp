// Any format to standard output by --format, and a format a file name does
// not match refused rather than chosen quietly.
#include "pdf_creation_date.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

struct StdoutCase {
    const char* format;
    std::string begins;  // the format's own first bytes
};

class FormatOption : public ScratchFolderTest, public ::testing::WithParamInterface<StdoutCase> {};

TEST_P(FormatOption, WritesItsFormatToStandardOutput) {
    ToolRun run = runTool({"-o", "-", "--format", GetParam().format, "--dpi", "203", "Lot 42"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind(GetParam().begins, 0), 0u) << run.out.substr(0, 40);
    // The same bytes as the file of that format.
    ASSERT_EQ(runTool({"-o", pathOf(std::string("f.") + GetParam().format), "--dpi", "203", "Lot 42"}).exitCode, 0);
    EXPECT_EQ(withoutCreationDate(run.out),
              withoutCreationDate(fileContents(pathOf(std::string("f.") + GetParam().format))));
    EXPECT_TRUE(entries().size() == 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatOption,
                         ::testing::Values(StdoutCase{"png", "\x89PNG"}, StdoutCase{"svg", "<?xml"},
                                           StdoutCase{"pbm", "P4"}, StdoutCase{"zpl", "^XA"},
                                           StdoutCase{"pdf", "%PDF"}),
                         [](const auto& test) { return std::string(test.param.format); });

TEST_F(FormatOption, AFileNameOfAnotherFormatIsAUsageError) {
    expectUsageErrorAndNoFile({"--format", "svg"}, "kvra2: '" + pathOf("x.png") +
                                                       "' is no .svg file name; --format svg needs one, or -o -\n");
}

TEST_F(FormatOption, AnUnknownFormatIsAUsageError) {
    ToolRun run = runTool({"-o", "-", "--format", "gif", "Lot 42"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "kvra2: --format: 'gif' is no format; give png, svg, pbm, zpl, pdf, eps or ps\n");
    EXPECT_EQ(run.out, "");
}

TEST_F(FormatOption, WithoutItStandardOutputIsPng) {
    ToolRun run = runTool({"-o", "-", "Lot 42"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("\x89PNG", 0), 0u);
}

}  // namespace
