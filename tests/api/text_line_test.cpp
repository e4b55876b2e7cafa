// The text line says what a scanner reads, a tilde that starts no escape is
// a warning, and every finding that suggests a change says it as a hint
// that names a setting, never an option of the tool.
#include "api_handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

struct ShownLine {
    const char* name;
    std::string data;
    bool gs1;
    int gs1Input;
    std::string shown;
};

const ShownLine kShownLines[] = {
    {"EscapesAsTheirCharacters", "A^B~126C>D", false, 0, "A^B~C>D"},
    {"EscapedLetter", "~065BC", false, 0, "ABC"},
    {"CarriageReturnKeepsTheWordsApart", "Hello~013World", false, 0, "Hello World"},
    {"ControlsAtTheEndsLeaveNothing", "~013~010Lot 42~009", false, 0, "Lot 42"},
    {"ARunOfControlsIsOneGap", "A~009~010~013B", false, 0, "A B"},
    {"NoGapBesideASpace", "A ~009B", false, 0, "A B"},
    {"Fnc1IsNotDrawn", "AB~999CD", false, 0, "AB CD"},
    {"Latin1Stays",
     "Gr\xf6\xdf"
     "e 3",
     false, 0,
     "Gr\xf6\xdf"
     "e 3"},
    {"C1ControlIsNotDrawn",
     "A\x85"
     "B",
     false, 0, "A B"},
    {"TildeNearTheEndStays", "A~12", false, 0, "A~12"},
    {"Gs1InBrackets", "(01)09501101530003(10)AB-123", true, KVRA2_GS1_INPUT_BRACKETS, "(01)09501101530003(10)AB-123"},
    {"Gs1ScannedInBrackets", "]C10109501101530003^10AB1", true, KVRA2_GS1_INPUT_SCANNED, "(01)09501101530003(10)AB1"},
    {"Gs1DigitalLinkInBrackets", "https://id.gs1.org/01/09501101530003/10/AB1", true, KVRA2_GS1_INPUT_DIGITAL_LINK,
     "(01)09501101530003(10)AB1"},
};

class TextLine : public ::testing::TestWithParam<ShownLine> {};

TEST_P(TextLine, SaysWhatTheScannerReads) {
    const ShownLine& c = GetParam();
    Request request = requestFor({c.data, c.gs1});
    ASSERT_TRUE(request);
    ASSERT_EQ(kvra2_request_set_gs1_input(request.get(), c.gs1Input), KVRA2_OK);
    MadeSymbol made = symbolFor(request.get());
    ASSERT_EQ(made.status, KVRA2_OK);
    kvra2_text_line line{};
    ASSERT_EQ(kvra2_symbol_text_line(made.symbol.get(), &line), KVRA2_OK);
    ASSERT_TRUE(line.shown);
    EXPECT_EQ(std::string(line.text), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Data, TextLine, ::testing::ValuesIn(kShownLines),
                         [](const auto& test) { return std::string(test.param.name); });

struct Tilde {
    const char* name;
    std::string data;
    std::vector<long> positions;  // of the tildes warned about
    std::string first;            // the first warning's message begins so
};

const Tilde kTildes[] = {
    {"SpaceBeforeDigits",
     "Size ~ 10 cm",
     {5},
     "'~ 10' at byte 5 is no escape of three digits (001 to 127, or 999) and encodes a line feed (byte 10)"},
    {"LetterAfterDigits",
     "Size~12B",
     {4},
     "'~12B' at byte 4 is no escape of three digits (001 to 127, or 999) "
     "and encodes a form feed (byte 12)"},
    {"Letters",
     "A~abcB",
     {1},
     "'~abc' at byte 1 is no escape of three digits (001 to 127, or 999) and encodes nothing"},
    {"OutOfRange", "A~128B~000C", {1, 6}, "'~128' at byte 1 is no escape"},
    {"SignedAPrintable",
     "~+65Z",
     {0},
     "'~+65' at byte 0 is no escape of three digits (001 to 127, or 999) and "
     "encodes 'A'"},
    {"WellFormed", "A~065~127~999~001", {}, ""},
    {"TildeNearTheEnd", "AB~12", {}, ""},
    {"EscapedTilde", "~126 10 cm", {}, ""},
};

class TildeWarning : public ::testing::TestWithParam<Tilde> {};

TEST_P(TildeWarning, SaysEachTildeThatStartsNoEscapeAndTheSymbolIsMadeAsRead) {
    const Tilde& c = GetParam();
    Request request = requestFor({c.data});
    ASSERT_TRUE(request);
    MadeSymbol made = symbolFor(request.get());
    ASSERT_EQ(made.status, KVRA2_OK);
    std::vector<long> positions;
    for (const Finding& f : made.findings) {
        ASSERT_EQ(f.kind, KVRA2_FINDING_ESCAPE) << f.message;
        EXPECT_EQ(f.severity, KVRA2_SEVERITY_WARNING);
        positions.push_back(f.position);
    }
    EXPECT_EQ(positions, c.positions);
    if (!c.first.empty()) {
        EXPECT_EQ(made.findings[0].message.rfind(c.first, 0), 0u) << made.findings[0].message;
    }
    // The module string alone says it too.
    kvra2_findings* found = nullptr;
    char* modules = nullptr;
    ASSERT_EQ(kvra2_encode(request.get(), &modules, &found), KVRA2_OK);
    EXPECT_EQ(kvra2_findings_count(found), c.positions.size());
    EXPECT_STREQ(modules, kvra2_symbol_modules(made.symbol.get()));
    kvra2_free(modules);
    kvra2_findings_destroy(found);
    // Without escapes a tilde is a tilde.
    ASSERT_EQ(kvra2_request_set_escapes(request.get(), 0), KVRA2_OK);
    EXPECT_TRUE(symbolFor(request.get()).findings.empty());
}

INSTANTIATE_TEST_SUITE_P(Data, TildeWarning, ::testing::ValuesIn(kTildes),
                         [](const auto& test) { return std::string(test.param.name); });

struct Hinted {
    const char* name;
    std::function<void(kvra2_request*)> set;
    int status;  // of kvra2_symbol_create, or of writing the request's format when it makes a symbol
    kvra2_hint hint;
};

void setData(kvra2_request* r, const char* data) { kvra2_request_set_data(r, data, std::strlen(data)); }

const Hinted kHinted[] = {
    {"ModuleSnappedFarOff",
     [](kvra2_request* r) {
         kvra2_request_set_dpi(r, 96);
         kvra2_request_set_module_width(r, 0.4f);
     },
     KVRA2_OK,
     {KVRA2_HINT_SET, KVRA2_SETTING_LAYOUT, KVRA2_LAYOUT_EXACT}},
    {"ZplInExactMillimetres",
     [](kvra2_request* r) {
         kvra2_request_set_format(r, KVRA2_FORMAT_ZPL);
         kvra2_request_set_layout(r, KVRA2_LAYOUT_EXACT);
     },
     KVRA2_ERROR_GEOMETRY,
     {KVRA2_HINT_SET, KVRA2_SETTING_LAYOUT, KVRA2_LAYOUT_AUTO}},
    {"ZplAtNoPrinterResolution",
     [](kvra2_request* r) {
         kvra2_request_set_format(r, KVRA2_FORMAT_ZPL);
         kvra2_request_set_dpi(r, 400);
     },
     KVRA2_ERROR_GEOMETRY,
     {KVRA2_HINT_SET, KVRA2_SETTING_DPI, 300}},
    {"ModuleBelowHalfADot",
     [](kvra2_request* r) { kvra2_request_set_dpi(r, 10); },
     KVRA2_ERROR_GEOMETRY,
     {KVRA2_HINT_AT_LEAST, KVRA2_SETTING_DPI, 26}},
    {"ReductionTooLarge",
     [](kvra2_request* r) { kvra2_request_set_bar_width_reduction(r, 4, KVRA2_UNIT_DOTS); },
     KVRA2_ERROR_GEOMETRY,
     {KVRA2_HINT_SET, KVRA2_SETTING_BAR_WIDTH_REDUCTION, 3}},
    {"ColouredBarsInPbm",
     [](kvra2_request* r) {
         kvra2_request_set_format(r, KVRA2_FORMAT_PBM);
         kvra2_request_set_colours(r, 0xFF1F3A93, 0xFFFFFFFF);
     },
     KVRA2_ERROR_GEOMETRY,
     {KVRA2_HINT_SET, KVRA2_SETTING_BAR_COLOUR, 0xFF000000}},
    {"ColouredGroundInZpl",
     [](kvra2_request* r) {
         kvra2_request_set_format(r, KVRA2_FORMAT_ZPL);
         kvra2_request_set_colours(r, 0xFF000000, 0xFFFFF8DC);
     },
     KVRA2_ERROR_GEOMETRY,
     {KVRA2_HINT_SET, KVRA2_SETTING_GROUND_COLOUR, 0xFFFFFFFF}},
    {"SheetAtADpiOfficePrintersSplit",
     [](kvra2_request* r) {
         kvra2_request_set_format(r, KVRA2_FORMAT_PDF);
         kvra2_request_set_pdf_page(r, KVRA2_PAGE_A4);
         kvra2_request_set_dpi(r, 203);
     },
     KVRA2_OK,
     {KVRA2_HINT_SET, KVRA2_SETTING_DPI, 300}},
    {"LineDrawnSmaller",
     [](kvra2_request* r) {
         kvra2_request_set_module_width(r, 0.25f);
         setData(r, "00106141411234567897");
     },
     KVRA2_OK,
     {KVRA2_HINT_AT_MOST, KVRA2_SETTING_TEXT_SIZE, 10}},
    {"LineCutWithTheFitOff",
     [](kvra2_request* r) {
         kvra2_request_set_module_width(r, 0.25f);
         kvra2_request_set_text_fit(r, 0);
         setData(r, "00106141411234567897");
     },
     KVRA2_OK,
     {KVRA2_HINT_AT_MOST, KVRA2_SETTING_TEXT_SIZE, 10}},
    {"PngResolutionTooHigh",
     [](kvra2_request* r) { kvra2_request_set_dpi(r, 6e7f); },
     KVRA2_ERROR_GEOMETRY,
     {KVRA2_HINT_AT_MOST, KVRA2_SETTING_DPI, 54546084}},
};

class Hints : public ::testing::TestWithParam<Hinted> {};

// The last finding is the one the case is about; the message names no
// option, the hint the setting and the value.
TEST_P(Hints, NameTheSettingAndTheValue) {
    const Hinted& c = GetParam();
    Request request = requestFor({});
    ASSERT_TRUE(request);
    c.set(request.get());
    kvra2_symbol* made = nullptr;
    kvra2_findings* found = nullptr;
    int status = kvra2_symbol_create(request.get(), &made, &found);
    Symbol symbol(made);
    Findings findings(found);
    if (status == KVRA2_OK && c.status != KVRA2_OK) {
        unsigned char* bytes = nullptr;
        size_t length = 0;
        findings.reset();
        status = kvra2_write_memory(symbol.get(), kvra2_request_format(request.get()), &bytes, &length, &found);
        findings.reset(found);
        kvra2_free(bytes);
    }
    ASSERT_EQ(status, c.status);
    const size_t count = kvra2_findings_count(findings.get());
    ASSERT_GT(count, 0u);
    const std::string message = kvra2_findings_at(findings.get(), count - 1)->message;
    EXPECT_EQ(message.find("--"), std::string::npos) << message;
    kvra2_hint hint{};
    ASSERT_EQ(kvra2_findings_hint(findings.get(), count - 1, &hint), KVRA2_OK);
    EXPECT_EQ(hint.kind, c.hint.kind) << message;
    EXPECT_EQ(hint.setting, c.hint.setting) << message;
    EXPECT_EQ(hint.value, c.hint.value) << message;
}

INSTANTIATE_TEST_SUITE_P(Findings, Hints, ::testing::ValuesIn(kHinted),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Hints, NoneForAFindingThatSuggestsNothingAndArgumentsAreChecked) {
    Request request = requestFor({"Size ~ 10 cm"});
    ASSERT_TRUE(request);
    kvra2_symbol* made = nullptr;
    kvra2_findings* found = nullptr;
    ASSERT_EQ(kvra2_symbol_create(request.get(), &made, &found), KVRA2_OK);
    Symbol symbol(made);
    Findings findings(found);
    ASSERT_EQ(kvra2_findings_count(found), 1u);
    kvra2_hint hint{7, 7, 7};
    ASSERT_EQ(kvra2_findings_hint(found, 0, &hint), KVRA2_OK);
    EXPECT_EQ(hint.kind, KVRA2_HINT_NONE);
    EXPECT_EQ(hint.setting, KVRA2_SETTING_NONE);
    EXPECT_EQ(hint.value, 0);
    hint = {7, 7, 7};
    EXPECT_EQ(kvra2_findings_hint(found, 1, &hint), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(hint.kind, 7);
    EXPECT_EQ(kvra2_findings_hint(nullptr, 0, &hint), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_findings_hint(found, 0, nullptr), KVRA2_ERROR_ARGUMENT);
}

}  // namespace
