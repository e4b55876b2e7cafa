// Findings come back as values: GS1's rules for broken element strings
// (errors, or warnings with the check off), the request's geometry before
// any data, and the module string agrees with the 21 exports' encoder.
#include "api_handles.h"
#include "kvra2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct BrokenGs1 {
    const char* name;
    std::string data;
    std::vector<Finding> expected;  // kind, severity as errors, ai, position and message
    // Refused with the check off too: the data names no element strings, or
    // its symbol would scan as other ones.
    bool refusedEvenSo = false;
};

const BrokenGs1 kBrokenGs1[] = {
    {"CheckDigitAndMonth",
     "(01)09501101530004(17)261399",
     {{KVRA2_FINDING_GS1, KVRA2_SEVERITY_ERROR, "01", 0, 0,
       "(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3"},
      {KVRA2_FINDING_GS1, KVRA2_SEVERITY_ERROR, "17", 18, 0, "(17) 261399: month 13 does not exist"}}},
    {"ShortGtin",
     "(01)0950110153000",
     {{KVRA2_FINDING_GS1, KVRA2_SEVERITY_ERROR, "01", 0, 0, "(01) 0950110153000: 13 characters, N14 needs 14"}}},
    {"LongWeight",
     "(01)09501101530003(3103)1234567",
     {{KVRA2_FINDING_GS1, KVRA2_SEVERITY_ERROR, "3103", 18, 0, "(3103) 1234567: 7 characters, N6 needs 6"}},
     true},
    {"NoBrackets",
     "not gs1 at all",
     {{KVRA2_FINDING_GS1, KVRA2_SEVERITY_ERROR, "", 0, 0,
       "data 'not gs1 at all' stands before the first AI; GS1's notation begins with an AI in parentheses, such as "
       "(01)"}},
     true},
    {"BatchWithoutItem",
     "(10)ABC",
     {{KVRA2_FINDING_GS1, KVRA2_SEVERITY_ERROR, "10", 0, 0,
       "(10) ABC: needs (01), (02), (03), (8006) or (8026) on the same label"}}},
    {"ControlByteEscaped",
     "(01)09501101530003(21)ab\x7f",
     {{KVRA2_FINDING_GS1, KVRA2_SEVERITY_ERROR, "21", 18, 0,
       "(21) ab\\x7f: byte 0x7F at character 3 is not in CSET 82"}}},
    // GS1's findings quote data as every message does: a backslash as it is.
    {"BackslashAsItIs",
     "(01)09501101530003(21)a\\b\t",
     {{KVRA2_FINDING_GS1, KVRA2_SEVERITY_ERROR, "21", 18, 0, "(21) a\\b\\t: '\\' at character 2 is not in CSET 82"}}},
};

void expectFindings(const std::vector<Finding>& got, const std::vector<Finding>& expected, int severity) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("finding " + std::to_string(i));
        EXPECT_EQ(got[i].kind, expected[i].kind);
        EXPECT_EQ(got[i].severity, severity);
        EXPECT_EQ(got[i].ai, expected[i].ai);
        EXPECT_EQ(got[i].position, expected[i].position);
        EXPECT_EQ(got[i].systemError, 0);
        EXPECT_EQ(got[i].message, expected[i].message);
    }
}

// Findings of one kind, in order.
std::vector<Finding> ofKind(const std::vector<Finding>& all, int kind) {
    std::vector<Finding> chosen;
    for (const Finding& f : all) {
        if (f.kind == kind) chosen.push_back(f);
    }
    return chosen;
}

class Gs1Findings : public ::testing::TestWithParam<BrokenGs1> {};

TEST_P(Gs1Findings, AreErrorsAndNoSymbol) {
    const BrokenGs1& c = GetParam();
    Request request = requestFor({c.data, true});
    ASSERT_TRUE(request);
    MadeSymbol made = symbolFor(request.get());
    EXPECT_EQ(made.status, KVRA2_ERROR_GS1) << kvra2_status_text(made.status);
    EXPECT_EQ(made.symbol, nullptr);
    expectFindings(made.findings, c.expected, KVRA2_SEVERITY_ERROR);

    char* modules = nullptr;
    kvra2_findings* findings = nullptr;
    EXPECT_EQ(kvra2_encode(request.get(), &modules, &findings), KVRA2_ERROR_GS1);
    EXPECT_EQ(modules, nullptr);
    expectFindings(findingsOf(findings), c.expected, KVRA2_SEVERITY_ERROR);
    kvra2_findings_destroy(findings);
}

TEST_P(Gs1Findings, AreWarningsWithTheCheckOffAndTheSymbolIsMade) {
    const BrokenGs1& c = GetParam();
    RequestSettings settings{c.data, true};
    settings.gs1Errors = false;
    Request request = requestFor(settings);
    ASSERT_TRUE(request);
    MadeSymbol made = symbolFor(request.get());
    if (c.refusedEvenSo) {
        EXPECT_EQ(made.status, KVRA2_ERROR_GS1) << kvra2_status_text(made.status);
        EXPECT_EQ(made.symbol, nullptr);
        ASSERT_FALSE(made.findings.empty());
        EXPECT_EQ(made.findings.back().severity, KVRA2_SEVERITY_ERROR);
        return;
    }
    ASSERT_EQ(made.status, KVRA2_OK) << kvra2_status_text(made.status);
    ASSERT_NE(made.symbol, nullptr);
    expectFindings(ofKind(made.findings, KVRA2_FINDING_GS1), c.expected, KVRA2_SEVERITY_WARNING);
    for (const Finding& f : made.findings) EXPECT_NE(f.severity, KVRA2_SEVERITY_ERROR) << f.message;
    EXPECT_EQ(writeToMemory(made.symbol.get(), KVRA2_FORMAT_PNG).status, KVRA2_OK);
}

INSTANTIATE_TEST_SUITE_P(BrokenElementStrings, Gs1Findings, ::testing::ValuesIn(kBrokenGs1),
                         [](const ::testing::TestParamInfo<BrokenGs1>& named) {
                             return std::string(named.param.name);
                         });

// Sound element strings are no GS1 findings, and a GS1 request's default
// geometry passes GS1's size rules; bars set below GS1's height are a size
// warning.
TEST(Gs1Findings, SoundElementStringsHaveNoFindingsByDefault) {
    for (const char* data : {"(01)09501101530003(17)260101", "(01)09501101530003(10)AB-123(21)XYZ", "(99)A\\(B"}) {
        SCOPED_TRACE(data);
        Request request = requestFor({data, true});
        ASSERT_TRUE(request);
        MadeSymbol made = symbolFor(request.get());
        ASSERT_EQ(made.status, KVRA2_OK);
        EXPECT_TRUE(made.findings.empty()) << made.findings[0].message;

        ASSERT_EQ(kvra2_request_set_bar_height(request.get(), 25), KVRA2_OK);
        MadeSymbol low = symbolFor(request.get());
        ASSERT_EQ(low.status, KVRA2_OK);
        ASSERT_EQ(low.findings.size(), 1u);
        EXPECT_EQ(low.findings[0].kind, KVRA2_FINDING_GS1_SIZE);
        EXPECT_EQ(low.findings[0].severity, KVRA2_SEVERITY_WARNING);
        EXPECT_EQ(low.findings[0].position, -1);
    }
}

struct RequestGeometry {
    const char* name;
    int format;
    float dpi;
    float moduleWidth;
    float barWidthReduction;  // mm
    std::uint32_t bars;
    int status;
    int kind;  // of the one finding
    int severity;
};

const RequestGeometry kGeometry[] = {
    {"ZplAt150Dpi", KVRA2_FORMAT_ZPL, 150, 0.5f, 0, 0xFF000000u, KVRA2_ERROR_GEOMETRY, KVRA2_FINDING_GEOMETRY,
     KVRA2_SEVERITY_ERROR},
    {"ModuleUnderHalfADot", KVRA2_FORMAT_PNG, 203, 0.05f, 0, 0xFF000000u, KVRA2_ERROR_GEOMETRY, KVRA2_FINDING_GEOMETRY,
     KVRA2_SEVERITY_ERROR},
    {"ReductionLeavingNoBar", KVRA2_FORMAT_PNG, 300, 0.5f, 0.5f, 0xFF000000u, KVRA2_ERROR_GEOMETRY,
     KVRA2_FINDING_GEOMETRY, KVRA2_SEVERITY_ERROR},
    {"PbmInColour", KVRA2_FORMAT_PBM, 300, 0.5f, 0, 0xFF0000FFu, KVRA2_ERROR_GEOMETRY, KVRA2_FINDING_GEOMETRY,
     KVRA2_SEVERITY_ERROR},
    {"ZplInColour", KVRA2_FORMAT_ZPL, 300, 0.5f, 0, 0xFF0000FFu, KVRA2_ERROR_GEOMETRY, KVRA2_FINDING_GEOMETRY,
     KVRA2_SEVERITY_ERROR},
    {"ReductionRoundedAway", KVRA2_FORMAT_PNG, 300, 0.5f, 0.03f, 0xFF000000u, KVRA2_OK, KVRA2_FINDING_GEOMETRY,
     KVRA2_SEVERITY_WARNING},
    {"LowContrast", KVRA2_FORMAT_PNG, 300, 0.5f, 0, 0xFFE0E0E0u, KVRA2_OK, KVRA2_FINDING_COLOUR,
     KVRA2_SEVERITY_WARNING},
};

class RequestCheck : public ::testing::TestWithParam<RequestGeometry> {};

// The request alone says what no symbol of it can honour, and the symbol
// refuses for the same reason; warnings come with a symbol.
TEST_P(RequestCheck, FindsWhatTheSymbolFinds) {
    const RequestGeometry& c = GetParam();
    Request request = requestFor({"Code 128", false, c.dpi, c.format});
    ASSERT_TRUE(request);
    ASSERT_EQ(kvra2_request_set_module_width(request.get(), c.moduleWidth), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_bar_width_reduction(request.get(), c.barWidthReduction, KVRA2_UNIT_MM), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_colours(request.get(), c.bars, 0xFFFFFFFFu), KVRA2_OK);
    kvra2_findings* findings = nullptr;
    EXPECT_EQ(kvra2_request_check(request.get(), &findings), c.status);
    std::vector<Finding> checked = findingsOf(findings);
    kvra2_findings_destroy(findings);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].kind, c.kind);
    EXPECT_EQ(checked[0].severity, c.severity);
    EXPECT_EQ(checked[0].ai, "");
    EXPECT_EQ(checked[0].position, -1);
    EXPECT_FALSE(checked[0].message.empty());

    MadeSymbol made = symbolFor(request.get());
    EXPECT_EQ(made.status, c.status);
    EXPECT_EQ(made.symbol == nullptr, c.status != KVRA2_OK);
    ASSERT_FALSE(made.findings.empty());
    EXPECT_EQ(made.findings[0].message, checked[0].message);
}

INSTANTIATE_TEST_SUITE_P(Settings, RequestCheck, ::testing::ValuesIn(kGeometry),
                         [](const ::testing::TestParamInfo<RequestGeometry>& named) {
                             return std::string(named.param.name);
                         });

TEST(RequestCheck, SettingsEveryLabelCanHonourFindNothing) {
    for (int format : {KVRA2_FORMAT_PNG, KVRA2_FORMAT_SVG, KVRA2_FORMAT_PBM, KVRA2_FORMAT_ZPL, KVRA2_FORMAT_PDF}) {
        SCOPED_TRACE(formatName(format));
        Request request = requestFor({"Code 128", false, 203, format});
        ASSERT_TRUE(request);
        kvra2_findings* findings = nullptr;
        EXPECT_EQ(kvra2_request_check(request.get(), &findings), KVRA2_OK);
        EXPECT_EQ(kvra2_findings_count(findings), 0u);
        kvra2_findings_destroy(findings);
    }
}

// Plain data in the default notation (escapes on, as the exports read it)
// under the exports' code set rules encodes to the module string of the 21
// exports' encoder.
TEST(Encode, ModulesEqualTheExportsBitPattern) {
    for (const char* data : {"Code 128", "12345678901234567890", "a1b2c3", "lower UPPER 0123456789 {|}", "X",
                             "00112233445566778899AB", "Hello~013~010World", "A~009B~127c", "x~001~002~003abc"}) {
        SCOPED_TRACE(data);
        Request request = requestFor({data});
        ASSERT_TRUE(request);
        ASSERT_EQ(kvra2_request_set_code_sets(request.get(), KVRA2_CODE_SETS_RULES), KVRA2_OK);
        char* modules = nullptr;
        ASSERT_EQ(kvra2_encode(request.get(), &modules, nullptr), KVRA2_OK);
        std::unique_ptr<char, MemoryRelease> ours(modules);
        std::string text(data);
        std::unique_ptr<char, decltype(&std::free)> exported(KVRA2bitpattern_code128(&text[0]), &std::free);
        ASSERT_NE(exported, nullptr);
        EXPECT_STREQ(ours.get(), exported.get());

        MadeSymbol made = symbolFor(request.get());
        ASSERT_EQ(made.status, KVRA2_OK);
        EXPECT_STREQ(kvra2_symbol_modules(made.symbol.get()), exported.get());
    }
}

}  // namespace
