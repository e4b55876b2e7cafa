// --pattern prints the library's module string and nothing else.
#include "symbol_cases.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

const SymbolCase kPatternCases[] = {
    {"Default", "Code 128", false, ""},
    {"Escapes", "AB~013CD~999x", false, ""},
    {"TildeAtEnd", "A~12", false, ""},
    {"LongDigitRun", "123456789012345678901234567890", false, ""},
    // As long as the library stores; its escapes bring it to 93 bytes.
    {"LongestDataText", std::string(91, 'a') + "~065~066", false, ""},
    {"Gs1", "(01)09501101530003(10)AB-123(21)X7", true, ""},
    {"Gs1UnknownIdentifier", "(99)ABC(21)X", true, ""},
};

class Pattern : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(Pattern, EqualsTheLibrarysModuleString) {
    const SymbolCase& c = GetParam();
    std::vector<std::string> args = {"--pattern"};
    // GS1 findings would refuse the data; the pattern must match the library's anyway.
    if (c.gs1) args.insert(args.end(), {"--gs1", "--no-check"});
    args.push_back(c.data);
    ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string expected = modulesOf(c);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(run.out, expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(PlainAndGs1, Pattern, ::testing::ValuesIn(kPatternCases),
                         [](const ::testing::TestParamInfo<SymbolCase>& test) { return std::string(test.param.name); });

TEST(PatternDefault, WithoutDataIsTheLibrarysDefaultData) {
    ToolRun run = runTool({"--pattern"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, modulesOf({"", "Code 128", false, ""}) + "\n");
}

}  // namespace
