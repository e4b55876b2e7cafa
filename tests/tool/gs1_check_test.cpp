// The GS1 check run through the binary: each finding is one line naming the
// AI, its value and the rule; they refuse the data (--check, the default),
// with --no-check they only warn.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

struct CheckCase {
    const char* name;
    std::string data;
    std::vector<std::string> findings;  // the lines after "kvra2: "
};

const CheckCase kCheckCases[] = {
    {"SoundGtinDateBatch", "(01)09501101530003(17)260101(10)AB-123", {}},
    {"SoundSscc", "(00)106141411234567897", {}},
    {"SoundGlnAndGrai", "(414)9501101530003(8003)00614141123452SER1", {}},
    {"SoundOptionalPartLeftOut", "(253)9501101530003", {}},
    {"GtinCheckDigit", "(01)09501101530004",
     {"(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3"}},
    {"SsccCheckDigit", "(00)106141411234567890",
     {"(00) 106141411234567890: check digit 0 is wrong, GS1's mod-10 check gives 7"}},
    {"GlnCheckDigit", "(414)9501101530001",
     {"(414) 9501101530001: check digit 1 is wrong, GS1's mod-10 check gives 3"}},
    {"GraiCheckDigitInSecondComponent", "(8003)00614141123451",
     {"(8003) 00614141123451: check digit 1 is wrong, GS1's mod-10 check gives 2"}},
    {"UnknownIdentifier", "(999)12(01)09501101530003(10)A", {"(999) 12: unknown AI, GS1 defines no (999)"}},
    {"EmptyIdentifier", "(01)09501101530003()X", {"() X: unknown AI, GS1 defines no ()"}},
    {"FixedFieldTooShort", "(01)0950110153000", {"(01) 0950110153000: 13 characters, N14 needs 14"}},
    {"FixedFieldTooLong", "(01)09501101530003(11)2601011", {"(11) 2601011: 7 characters, N6 needs 6"}},
    {"VariableFieldTooLong", "(01)09501101530003(10)ABCDEFGHIJKLMNOPQRSTU",
     {"(10) ABCDEFGHIJKLMNOPQRSTU: 21 characters, X..20 allows at most 20"}},
    {"EmptyField", "(01)09501101530003(10)(21)A", {"(10): the field is empty, X..20 needs at least 1"}},
    {"NonDigitInNumericField", "(01)09501101530003(17)2601A1", {"(17) 2601A1: 'A' at character 5 is not a digit"}},
    {"NonDigitInVariableNumericField", "(01)09501101530003(30)12x", {"(30) 12x: 'x' at character 3 is not a digit"}},
    {"DataBeforeFirstIdentifier", "AB(253)9501101530003", {"data 'AB' stands before the first AI"}},
    {"NoIdentifierAtAll", "(12345)", {"data '(12345)' stands before the first AI"}},
    {"ImpossibleMonth", "(01)09501101530003(17)261332", {"(17) 261332: month 13 does not exist"}},
    {"MandatoryAssociation", "(21)ABC", {"(21) ABC: needs (01), (03) or (8006) on the same label"}},
    {"ControlCharacterShownEscaped", "(01)09501101530003(10)A\tB",
     {"(10) A\\x09B: byte 0x09 at character 2 is not in CSET 82"}},
    {"EachFindingOnItsOwnLine", "(01)09501101530004(17)1301(99)",
     {"(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3", "(17) 1301: 4 characters, N6 needs 6",
      "(99): the field is empty, X..90 needs at least 1"}},
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class Gs1Check : public ScratchFolderTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Gs1Check, FindingsAreErrorsAndNoFileIsWritten) {
    const CheckCase& c = GetParam();
    ToolRun run = runTool({"--gs1", "--check", "-o", pathOf("c.png"), c.data});
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back("kvra2: " + f);
    EXPECT_EQ(linesOf(run.err), expected);
    EXPECT_EQ(run.exitCode, c.findings.empty() ? 0 : 1);
    EXPECT_EQ(fileExists(pathOf("c.png")), c.findings.empty());
}

TEST_P(Gs1Check, ByDefaultFindingsAreErrorsToo) {
    const CheckCase& c = GetParam();
    ToolRun run = runTool({"--gs1", "-o", pathOf("d.pbm"), c.data});
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back("kvra2: " + f);
    EXPECT_EQ(linesOf(run.err), expected);
    EXPECT_EQ(run.exitCode, c.findings.empty() ? 0 : 1);
    EXPECT_EQ(fileExists(pathOf("d.pbm")), c.findings.empty());
}

TEST_P(Gs1Check, WithNoCheckFindingsWarnAndTheSymbolIsWritten) {
    const CheckCase& c = GetParam();
    ToolRun run = runTool({"--gs1", "--no-check", "-o", pathOf("w.svg"), c.data});
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back("kvra2: warning: " + f);
    EXPECT_EQ(linesOf(run.err), expected);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fileExists(pathOf("w.svg")));
}

INSTANTIATE_TEST_SUITE_P(ThroughTheTool, Gs1Check, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& test) { return std::string(test.param.name); });

}  // namespace
