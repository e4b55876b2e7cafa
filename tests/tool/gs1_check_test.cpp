// The GS1 check run through the binary: each finding is one line naming the
// AI, its value and the rule; they refuse the data (--check, the default),
// with --no-check they only warn.
#include "decoders.h"
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

struct CheckCase {
    const char* name;
    std::string data;
    std::vector<std::string> findings;    // the lines after "kvra2: "
    const char* lengthWarning = nullptr;  // said too when the symbol is written anyway
    // The data names no element strings: an error even with --no-check.
    bool notation = false;
    // With --no-check, the error after the warnings: the symbol would scan
    // as other data, so nothing is written even so.
    const char* refusal = nullptr;
};

constexpr bool kNotation = true;

const CheckCase kCheckCases[] = {
    {"SoundGtinDateBatch", "(01)09501101530003(17)260101(10)AB-123", {}},
    {"SoundSscc", "(00)106141411234567897", {}},
    {"SoundGlnAndGrai", "(414)9501101530003(8003)00614141123452SER1", {}},
    {"SoundOptionalPartLeftOut", "(253)9501101530003", {}},
    {"GtinCheckDigit",
     "(01)09501101530004",
     {"(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3"}},
    {"SsccCheckDigit",
     "(00)106141411234567890",
     {"(00) 106141411234567890: check digit 0 is wrong, GS1's mod-10 check gives 7"}},
    {"GlnCheckDigit",
     "(414)9501101530001",
     {"(414) 9501101530001: check digit 1 is wrong, GS1's mod-10 check gives 3"}},
    {"GraiCheckDigitInSecondComponent",
     "(8003)00614141123451",
     {"(8003) 00614141123451: check digit 1 is wrong, GS1's mod-10 check gives 2"}},
    {"UnknownIdentifier",
     "(999)12(01)09501101530003(10)A",
     {"(999) 12: unknown AI, GS1 defines no (999)"},
     nullptr,
     false,
     "the symbol would not scan as (999)12(01)09501101530003(10)A: a scanner reads (99)912(01)09501101530003(10)A; "
     "it is not written"},
    {"EmptyIdentifier",
     "(01)09501101530003()X",
     {"'(' at character 19 opens no AI of two to four digits; write \\( for a '(' in a value"},
     nullptr,
     kNotation},
    {"FixedFieldTooShort", "(01)0950110153000", {"(01) 0950110153000: 13 characters, N14 needs 14"}},
    {"FixedFieldTooLong",
     "(01)09501101530003(11)2601011",
     {"(11) 2601011: 7 characters, N6 needs 6"},
     nullptr,
     false,
     "the symbol would not scan as (01)09501101530003(11)2601011: in the symbol's data, no AI that GS1 defines "
     "begins '1' at character 25; it is not written"},
    {"VariableFieldTooLong",
     "(01)09501101530003(10)ABCDEFGHIJKLMNOPQRSTU",
     {"(10) ABCDEFGHIJKLMNOPQRSTU: 21 characters, X..20 allows at most 20"},
     "the symbol with its quiet zones is 203.500 mm long, above GS1's maximum of 165.100 mm for GS1-128"},
    {"EmptyField", "(01)09501101530003(10)(21)A", {"(10): the field is empty, X..20 needs at least 1"}},
    {"NonDigitInNumericField", "(01)09501101530003(17)2601A1", {"(17) 2601A1: 'A' at character 5 is not a digit"}},
    {"NonDigitInVariableNumericField", "(01)09501101530003(30)12x", {"(30) 12x: 'x' at character 3 is not a digit"}},
    {"DataBeforeFirstIdentifier",
     "AB(253)9501101530003",
     {"data 'AB' stands before the first AI; GS1's notation begins with an AI in parentheses, such as (01)"},
     nullptr,
     kNotation},
    {"NoIdentifierAtAll",
     "(12345)",
     {"'(' at character 1 opens no AI of two to four digits; write \\( for a '(' in a value"},
     nullptr,
     kNotation},
    {"ImpossibleMonth", "(01)09501101530003(17)261332", {"(17) 261332: month 13 does not exist"}},
    {"MandatoryAssociation", "(21)ABC", {"(21) ABC: needs (01), (03) or (8006) on the same label"}},
    {"ControlCharacterShownEscaped",
     "(01)09501101530003(10)A\tB",
     {"(10) A\\tB: byte 0x09 at character 2 is not in CSET 82"}},
    {"EachFindingOnItsOwnLine",
     "(01)09501101530004(17)1301(99)",
     {"(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3", "(17) 1301: 4 characters, N6 needs 6",
      "(99): the field is empty, X..90 needs at least 1"},
     nullptr,
     false,
     "the symbol would not scan as (01)09501101530004(17)1301(99): a scanner reads (01)09501101530004(17)130199; it "
     "is not written"},
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class Gs1Check : public ScratchFolderTest, public ::testing::WithParamInterface<CheckCase> {};

// Bars as high as GS1 asks of GS1-128, so that only the data's findings are said.
std::vector<std::string> gs1Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--bar-height", "31.75"});
    return args;
}

TEST_P(Gs1Check, FindingsAreErrorsAndNoFileIsWritten) {
    const CheckCase& c = GetParam();
    ToolRun run = runTool(gs1Run({"--gs1", "--check", "-o", pathOf("c.png"), c.data}));
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back("kvra2: " + f);
    EXPECT_EQ(linesOf(run.err), expected);
    EXPECT_EQ(run.exitCode, c.findings.empty() ? 0 : 1);
    EXPECT_EQ(fileExists(pathOf("c.png")), c.findings.empty());
}

TEST_P(Gs1Check, ByDefaultFindingsAreErrorsToo) {
    const CheckCase& c = GetParam();
    ToolRun run = runTool(gs1Run({"--gs1", "-o", pathOf("d.pbm"), c.data}));
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back("kvra2: " + f);
    EXPECT_EQ(linesOf(run.err), expected);
    EXPECT_EQ(run.exitCode, c.findings.empty() ? 0 : 1);
    EXPECT_EQ(fileExists(pathOf("d.pbm")), c.findings.empty());
}

TEST_P(Gs1Check, WithNoCheckFindingsWarnAndTheSymbolIsWritten) {
    const CheckCase& c = GetParam();
    ToolRun run = runTool(gs1Run({"--gs1", "--no-check", "-o", pathOf("w.svg"), c.data}));
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back((c.notation ? "kvra2: " : "kvra2: warning: ") + f);
    if (c.refusal != nullptr) expected.push_back(std::string("kvra2: ") + c.refusal);
    if (c.lengthWarning != nullptr) expected.push_back(std::string("kvra2: warning: ") + c.lengthWarning);
    EXPECT_EQ(linesOf(run.err), expected);
    const bool written = !c.notation && c.refusal == nullptr;
    EXPECT_EQ(run.exitCode, written ? 0 : 1);
    EXPECT_EQ(fileExists(pathOf("w.svg")), written);
}

INSTANTIATE_TEST_SUITE_P(ThroughTheTool, Gs1Check, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& test) { return std::string(test.param.name); });

// GS1's size rules: warnings, said once for the options and once per label
// for the length its data gives.
class Gs1Geometry : public ScratchFolderTest {};

// The defaults pass GS1 at the printers' resolutions: bars of 31.75 mm
// rounded up to whole dots, a module GS1 allows.
TEST_F(Gs1Geometry, DefaultLabelsPassGs1WithoutAWord) {
    for (const char* dpi : {"300", "203", "600", "150", "96", "72", "50"}) {
        ToolRun run = runTool({"--gs1", "--dpi", dpi, "-o", pathOf("g.png"), "(00)106141411234567897"});
        EXPECT_EQ(run.exitCode, 0) << dpi;
        EXPECT_EQ(run.err, "") << dpi;
        EXPECT_TRUE(fileExists(pathOf("g.png"))) << dpi;
    }
}

TEST_F(Gs1Geometry, BarsGivenLowerThanGs1AsksAreSaidAndTheLabelIsWritten) {
    ToolRun run = runTool({"--gs1", "--bar-height", "25", "-o", pathOf("g.png"), "(01)09501101530003"});
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    // Whole dots at 300 dpi make the 25 mm a little less.
    EXPECT_EQ(lines[0].rfind("kvra2: warning: bar height 24.9", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" mm is below GS1's minimum of 31.750 mm for GS1-128"), std::string::npos) << lines[0];
    EXPECT_TRUE(fileExists(pathOf("g.png")));
}

TEST_F(Gs1Geometry, NarrowModulesAndSmallQuietZonesAreSaid) {
    ToolRun run = runTool({"--gs1", "--exact", "--bar-height", "32", "--module-width", "0.3", "--margin-x", "2", "-o",
                           pathOf("g.svg"), "(01)09501101530003"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(linesOf(run.err),
              (std::vector<std::string>{
                  "kvra2: warning: module width 0.300 mm is below GS1's minimum of 0.495 mm for GS1-128",
                  "kvra2: warning: left quiet zone 2.000 mm is below GS1's 10 X (3.000 mm)",
                  "kvra2: warning: right quiet zone 2.000 mm is below GS1's 10 X (3.000 mm)",
                  "kvra2: warning: the text line at 12 pt is wider than the symbol and is drawn at 11 pt; "
                  "--text-size 11 fits",
              }));
}

TEST_F(Gs1Geometry, ABatchSaysTheSizeRulesOnceAndTheLengthPerLabel) {
    std::ofstream(pathOf("gs1.txt")) << "(01)09501101530003\n(01)09501101530003(10)ABCDEFGHIJ\n";
    ToolRun run = runTool(
        {"--batch", pathOf("gs1.txt"), "--gs1", "--bar-height", "32", "--module-width", "1", "-o", pathOf("l.svg")});
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines[0].rfind("kvra2: line 2: warning: the symbol with its quiet zones is ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("above GS1's maximum of 165.100 mm"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "kvra2: 2 of 2 labels written, 0 failed");

    ToolRun low = runTool({"--batch", pathOf("gs1.txt"), "--gs1", "--bar-height", "25", "-o", pathOf("m.svg")});
    std::vector<std::string> said = linesOf(low.err);
    ASSERT_GE(said.size(), 2u) << low.err;
    EXPECT_EQ(said[0].rfind("kvra2: warning: bar height 25.000 mm is below GS1's minimum", 0), 0u) << said[0];
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& l) { return l.find("bar height") != std::string::npos; }),
              1);
}

}  // namespace

namespace {

// GS1's notation and the other input forms through the binary.
class Gs1Notation : public ScratchFolderTest {};

TEST_F(Gs1Notation, AnEscapedParenthesisScansAsItself) {
    ToolRun run = runTool({"--gs1", "-o", pathOf("p.png"), "(99)A\\(B"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::optional<PngFile> png = readPng(fileContents(pathOf("p.png")));
    ASSERT_TRUE(png);
    DecodedSymbol read = decodeWithZXing(png->image);
    EXPECT_EQ(read.symbologyIdentifier + read.bytes, "]C199A(B");
}

TEST_F(Gs1Notation, AParenthesisThatOpensNoAiIsRefusedWithTheEscape) {
    for (const char* check : {"--check", "--no-check"}) {
        ToolRun run = runTool({"--gs1", check, "-o", pathOf("p.png"), "(99)A(B"});
        EXPECT_EQ(run.exitCode, 1) << check;
        EXPECT_EQ(linesOf(run.err), std::vector<std::string>{"kvra2: '(' at character 6 opens no AI of two to four "
                                                             "digits; write \\( for a '(' in a value"})
            << check;
        EXPECT_FALSE(fileExists(pathOf("p.png"))) << check;
    }
}

TEST_F(Gs1Notation, EachFormGivesTheSameSymbol) {
    const std::vector<std::vector<std::string>> forms = {
        {"(01)09501101530003(10)AB12(17)261231"},
        {"--gs1-input", "scanned",
         "0109501101530003"
         "10AB12^17261231"},
        {"--gs1-input", "digital-link", "https://id.gs1.org/01/09501101530003/10/AB12?17=261231"},
    };
    for (const std::vector<std::string>& form : forms) {
        std::vector<std::string> args = {"--gs1", "--pattern"};
        args.insert(args.end(), form.begin(), form.end());
        ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 0) << form.back() << run.err;
        EXPECT_EQ(run.out, runTool({"--gs1", "--pattern", forms[0][0]}).out) << form.back();
    }
}

TEST_F(Gs1Notation, CheckDigitsAreCompletedOnRequestAndSaid) {
    ToolRun run = runTool({"--gs1", "--gs1-check-digits", "-o", pathOf("l.png"), "(00)10614141123456789"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(linesOf(run.err), std::vector<std::string>{"kvra2: (00) 10614141123456789: check digit 7 added, (00) "
                                                         "106141411234567897"});
    std::optional<PngFile> png = readPng(fileContents(pathOf("l.png")));
    ASSERT_TRUE(png);
    EXPECT_EQ(decodeWithZXing(png->image).bytes, "00106141411234567897");

    ToolRun without = runTool({"--gs1", "-o", pathOf("m.png"), "(00)10614141123456789"});
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_EQ(linesOf(without.err),
              std::vector<std::string>{"kvra2: (00) 10614141123456789: 17 characters, N18 needs 18"});
}

TEST_F(Gs1Notation, TheFormOptionsNeedGs1AndAKnownForm) {
    struct Misuse {
        std::vector<std::string> args;
        std::string line;
    };
    const Misuse misuses[] = {
        {{"--gs1-input", "scanned", "0109501101530003"},
         "kvra2: --gs1-input names the form of GS1 data and needs --gs1"},
        {{"--gs1-check-digits", "x"}, "kvra2: --gs1-check-digits completes GS1 check digits and needs --gs1"},
        {{"--gs1", "--gs1-input", "zint", "x"},
         "kvra2: --gs1-input: 'zint' is no form of GS1 data; give brackets, scanned or digital-link"},
    };
    for (const Misuse& m : misuses) {
        ToolRun run = runTool(m.args);
        EXPECT_EQ(run.exitCode, 2) << m.line;
        ASSERT_FALSE(linesOf(run.err).empty()) << m.line;
        EXPECT_EQ(linesOf(run.err)[0], m.line);
    }
}

}  // namespace
