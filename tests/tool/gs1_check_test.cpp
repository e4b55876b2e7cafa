// --check against the GS1 identifier list: each finding names the
// identifier and what is wrong; without --check findings only warn.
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
    {"GtinCheckDigit", "(01)09501101530004", {"(01): check digit is 4, should be 3 (GTIN)"}},
    {"SsccCheckDigit", "(00)106141411234567890", {"(00): check digit is 0, should be 7 (SSCC)"}},
    {"GlnCheckDigit", "(414)9501101530001", {"(414): check digit is 1, should be 3 (LOC No.)"}},
    {"GraiCheckDigitInSecondComponent", "(8003)00614141123451", {"(8003): check digit is 1, should be 2 (GRAI)"}},
    {"UnknownIdentifier", "(999)12(10)A", {"(999): unknown application identifier"}},
    {"EmptyIdentifier", "(01)09501101530003()X", {"(): unknown application identifier"}},
    {"FixedFieldTooShort", "(01)0950110153000", {"(01): field has 13 characters, N14 needs 14"}},
    {"FixedFieldTooLong", "(11)2601011", {"(11): field has 7 characters, N6 needs 6"}},
    {"VariableFieldTooLong", "(10)ABCDEFGHIJKLMNOPQRSTU",
     {"(10): field has 21 characters, X..20 allows at most 20"}},
    {"EmptyField", "(10)(21)A", {"(10): field is empty, X..20 needs at least 1"}},
    {"NonDigitInNumericField", "(17)2601A1", {"(17): non-digit 'A' at character 5 of a numeric field (N6)"}},
    {"NonDigitInVariableNumericField", "(30)12x", {"(30): non-digit 'x' at character 3 of a numeric field (N..8)"}},
    {"DataBeforeFirstIdentifier", "AB(10)X", {"data 'AB' stands before the first application identifier"}},
    {"NoIdentifierAtAll", "(12345)", {"data '(12345)' stands before the first application identifier"}},
    {"EachFindingOnItsOwnLine", "(01)09501101530004(17)1301(99)",
     {"(01): check digit is 4, should be 3 (GTIN)", "(17): field has 4 characters, N6 needs 6",
      "(99): field is empty, X..90 needs at least 1"}},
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

TEST_P(Gs1Check, WithoutCheckFindingsWarnAndTheSymbolIsWritten) {
    const CheckCase& c = GetParam();
    ToolRun run = runTool({"--gs1", "-o", pathOf("w.svg"), c.data});
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back("kvra2: warning: " + f);
    EXPECT_EQ(linesOf(run.err), expected);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fileExists(pathOf("w.svg")));
}

INSTANTIATE_TEST_SUITE_P(IdentifierList, Gs1Check, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
