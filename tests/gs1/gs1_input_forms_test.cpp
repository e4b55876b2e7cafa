// GS1 data in each of its input forms through the C interface: the verdict
// and finding, and for every accepted label the symbol read back by ZXing as
// exactly the element strings checked, FNC1 (GS) where GS1 puts it and
// nowhere else.
#include "gs1/gs1_syntax_table.h"

#include "decoders.h"
#include "gs1_valid_samples.h"
#include "module_image.h"

#include <kvra2/api.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kBrackets = KVRA2_GS1_INPUT_BRACKETS;
constexpr int kScanned = KVRA2_GS1_INPUT_SCANNED;
constexpr int kDigitalLink = KVRA2_GS1_INPUT_DIGITAL_LINK;

struct Encoded {
    int status = KVRA2_OK;
    std::string modules;
    std::vector<std::string> errors;
    std::vector<std::string> notes;
};

Encoded encode(int form, const std::string& data, bool completeCheckDigits = false) {
    kvra2_request* request = nullptr;
    EXPECT_EQ(kvra2_request_create(&request), KVRA2_OK);
    EXPECT_EQ(kvra2_request_set_data(request, data.data(), data.size()), KVRA2_OK) << data;
    kvra2_request_set_gs1(request, 1);
    EXPECT_EQ(kvra2_request_set_gs1_input(request, form), KVRA2_OK);
    kvra2_request_set_gs1_check_digits(request, completeCheckDigits ? 1 : 0);
    char* modules = nullptr;
    kvra2_findings* findings = nullptr;
    Encoded result;
    result.status = kvra2_encode(request, &modules, &findings);
    if (modules != nullptr) result.modules = modules;
    for (std::size_t i = 0; i < kvra2_findings_count(findings); ++i) {
        const kvra2_finding* f = kvra2_findings_at(findings, i);
        (f->severity == KVRA2_SEVERITY_NOTE ? result.notes : result.errors).push_back(f->message);
    }
    kvra2_free(modules);
    kvra2_findings_destroy(findings);
    kvra2_request_destroy(request);
    return result;
}

// What a scanner reports: "]C1" and the element strings, GS between them.
std::string scanned(const std::string& modules) {
    DecodedSymbol decoded = decodeWithZXing(imageFromModules(modules));
    if (!decoded.found) return "(nothing)";
    return decoded.symbologyIdentifier + decoded.bytes;
}

struct FormCase {
    const char* name;
    int form;
    std::string data;
    std::string scansAs;  // "" when refused
    std::string finding;  // the one error when refused
};

const std::string kGtin = "0109501101530003";

const FormCase kFormCases[] = {
    // One label in each form.
    {"SsccInBrackets", kBrackets, "(00)106141411234567897", "]C100106141411234567897", ""},
    {"SsccScanned", kScanned, "00106141411234567897", "]C100106141411234567897", ""},
    {"SsccAsUri", kDigitalLink, "https://id.gs1.org/00/106141411234567897", "]C100106141411234567897", ""},
    {"GtinDateBatchInBrackets", kBrackets, "(01)09501101530003(17)261231(10)AB12", "]C1" + kGtin + "1726123110AB12",
     ""},
    {"GtinDateBatchScannedWithCaret", kScanned, kGtin + "17261231" + "10AB12", "]C1" + kGtin + "1726123110AB12", ""},
    {"GtinBatchDateScannedWithGs", kScanned, "]C1" + kGtin + "10AB12\x1d" + "17261231",
     "]C1" + kGtin + "10AB12\x1d" + "17261231", ""},
    // The path first, then the query: (17) follows the variable (10).
    {"GtinBatchDateAsUri", kDigitalLink, "https://id.gs1.org/01/09501101530003/10/AB12?17=261231",
     "]C1" + kGtin + "10AB12\x1d" + "17261231", ""},
    {"UriWithPathPrefixAndOtherParameters", kDigitalLink,
     "https://example.com/shop/items/01/09501101530003/21/X7?linkType=all&17=261231",
     "]C1" + kGtin + "21X7\x1d" + "17261231", ""},
    // A literal '(' in a value: one element string, no FNC1 before it.
    {"EscapedParenthesis", kBrackets, "(99)A\\(B", "]C199A(B", ""},
    {"EscapedParenthesisThenAi", kBrackets, "(01)09501101530003(10)A\\(B(21)X",
     "]C1" + kGtin +
         "10A(B\x1d"
         "21X",
     ""},
    {"EmptyParenthesesInAValue", kBrackets, "(99)A\\()B", "]C199A()B", ""},
    {"DigitsInParenthesesInAValue", kBrackets, "(99)A\\(1)B", "]C199A(1)B", ""},
    {"ParenthesisScanned", kScanned, "99A(B", "]C199A(B", ""},
    {"ParenthesisPercentEncodedInUri", kDigitalLink, "https://id.gs1.org/01/09501101530003/10/A%28B",
     "]C1" + kGtin + "10A(B", ""},
    {"SquareBrackets", kBrackets, "[01]09501101530003[10]A(B)", "]C1" + kGtin + "10A(B)", ""},

    // Refused: the notation names no element strings, or GS1's rules.
    {"ParenthesisOpeningNoAi", kBrackets, "(99)A(B", "",
     "'(' at character 6 opens no AI of two to four digits; write \\( for a '(' in a value"},
    {"ParenthesisInBatch", kBrackets, "(01)09501101530003(10)AB(C", "",
     "'(' at character 25 opens no AI of two to four digits; write \\( for a '(' in a value"},
    {"LettersInParentheses", kBrackets, "(01)09501101530003(10)A(BCDEF)G", "",
     "'(' at character 24 opens no AI of two to four digits; write \\( for a '(' in a value"},
    {"ParenthesisAfterAnotherAi", kBrackets, "(01)09501101530003(21)X(99)Y(Z", "",
     "'(' at character 29 opens no AI of two to four digits; write \\( for a '(' in a value"},
    {"UnclosedParenthesis", kBrackets, "(01)12312312312333(10)ABC(123", "",
     "'(' at character 26 opens no AI of two to four digits; write \\( for a '(' in a value"},
    {"LoneZeroPrefix", kBrackets, "(8010)123456(8011)0", "", "(8011) 0: must not start with 0"},
    {"ShortIban", kBrackets, "(415)9501101530003(8020)1(8007)FR116", "",
     "(8007) FR116: too short for an IBAN: 5 characters, an IBAN has more than 10"},
    {"SignedDocumentWithoutSerial", kBrackets, "(253)9501101530003(8030)AbC", "",
     "(253) 9501101530003: its serial component must be present with a digital signature (8030) on the label"},
    {"UnknownAiScanned", kScanned, "0109501101530003^23X", "", "no AI that GS1 defines begins '23X' at character 18"},
    {"DoubledSeparator", kScanned, "991234^^10AB", "", "no AI that GS1 defines begins '^10AB' at character 8"},
    {"WrongCheckDigitScanned", kScanned, "0109501101530004", "",
     "(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3"},
    {"UriWithoutPrimaryKey", kDigitalLink, "https://id.gs1.org/10/AB12", "",
     "the URI's path holds no GS1 primary key with its value and qualifiers in GS1's order, such as "
     "/01/09501101530003/10/AB12"},
    {"UriQualifiersOutOfOrder", kDigitalLink, "https://id.gs1.org/01/09501101530003/21/X/10/AB", "",
     "the URI's path holds no GS1 primary key with its value and qualifiers in GS1's order, such as "
     "/01/09501101530003/10/AB12"},
    {"UriQualifierInTheQuery", kDigitalLink, "https://id.gs1.org/01/09501101530003?21=X", "",
     "(21) may not stand in the query of a GS1 Digital Link URI"},
    {"UriBrokenPercent", kDigitalLink, "https://id.gs1.org/01/09501101530003/10/A%2", "",
     "the '%' at character 42 is not followed by two hexadecimal digits"},
    {"UriBrokenPercentInTheQuery", kDigitalLink, "https://id.gs1.org/01/09501101530003?10=A%G1", "",
     "the '%' at character 42 is not followed by two hexadecimal digits"},
    {"NotAUri", kDigitalLink, "ftp://id.gs1.org/01/09501101530003", "",
     "a GS1 Digital Link URI begins with https:// or http://"},
    {"UriKeyCheckDigit", kDigitalLink, "https://id.gs1.org/01/09501101530004", "",
     "(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3"},
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class Gs1InputForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(Gs1InputForm, IsCheckedAsTheElementStringsItsSymbolCarries) {
    const FormCase& c = GetParam();
    Encoded result = encode(c.form, c.data);
    if (c.scansAs.empty()) {
        EXPECT_EQ(result.status, KVRA2_ERROR_GS1) << c.data;
        EXPECT_EQ(result.errors, std::vector<std::string>{c.finding}) << c.data;
        EXPECT_TRUE(result.modules.empty());
        return;
    }
    ASSERT_EQ(result.status, KVRA2_OK) << c.data;
    EXPECT_TRUE(result.errors.empty()) << result.errors[0];
    EXPECT_EQ(scanned(result.modules), c.scansAs) << c.data;
}

INSTANTIATE_TEST_SUITE_P(Cases, Gs1InputForm, ::testing::ValuesIn(kFormCases),
                         [](const ::testing::TestParamInfo<FormCase>& test) { return std::string(test.param.name); });

// Check digits on request: every AI whose last character is a mod-10 check
// digit, typed one digit short.
struct CheckDigitCase {
    const char* name;
    std::string shortData;  // the key one digit short
    std::string note;
    std::string scansAs;
};

const CheckDigitCase kCheckDigitCases[] = {
    {"Sscc", "(00)10614141123456789", "(00) 10614141123456789: check digit 7 added, (00) 106141411234567897",
     "]C100106141411234567897"},
    {"Gtin", "(01)0950110153000", "(01) 0950110153000: check digit 3 added, (01) 09501101530003", "]C1" + kGtin},
    {"Content", "(00)106141411234567897(02)0950110153000(37)1",
     "(02) 0950110153000: check digit 3 added, (02) 09501101530003", "]C1001061414112345678970209501101530003371"},
    {"ShipTo", "(410)950110153000", "(410) 950110153000: check digit 3 added, (410) 9501101530003",
     "]C14109501101530003"},
    {"BillTo", "(411)950110153000", "(411) 950110153000: check digit 3 added, (411) 9501101530003",
     "]C14119501101530003"},
    {"PurchasedFrom", "(412)950110153000", "(412) 950110153000: check digit 3 added, (412) 9501101530003",
     "]C14129501101530003"},
    {"ShipForDeliverFor", "(413)950110153000", "(413) 950110153000: check digit 3 added, (413) 9501101530003",
     "]C14139501101530003"},
    {"PhysicalLocation", "(414)950110153000", "(414) 950110153000: check digit 3 added, (414) 9501101530003",
     "]C14149501101530003"},
    {"InvoicingParty", "(415)950110153000(8020)1", "(415) 950110153000: check digit 3 added, (415) 9501101530003",
     "]C141595011015300038020"
     "1"},
    {"ProductionLocation", "(416)950110153000", "(416) 950110153000: check digit 3 added, (416) 9501101530003",
     "]C14169501101530003"},
    {"Party", "(417)950110153000", "(417) 950110153000: check digit 3 added, (417) 9501101530003",
     "]C14179501101530003"},
    {"ServiceProvider", "(8017)12345678901234567",
     "(8017) 12345678901234567: check digit 5 added, (8017) 123456789012345675", "]C18017123456789012345675"},
};

void PrintTo(const CheckDigitCase& c, std::ostream* os) { *os << c.name; }

class Gs1CheckDigits : public ::testing::TestWithParam<CheckDigitCase> {};

TEST_P(Gs1CheckDigits, AreCompletedOnRequestWithANote) {
    const CheckDigitCase& c = GetParam();
    Encoded completed = encode(kBrackets, c.shortData, true);
    ASSERT_EQ(completed.status, KVRA2_OK) << (completed.errors.empty() ? "" : completed.errors[0]);
    EXPECT_EQ(completed.notes, std::vector<std::string>{c.note});
    EXPECT_EQ(scanned(completed.modules), c.scansAs);
}

TEST_P(Gs1CheckDigits, StayAnErrorWithoutTheRequest) {
    Encoded plain = encode(kBrackets, GetParam().shortData);
    EXPECT_EQ(plain.status, KVRA2_ERROR_GS1);
    ASSERT_FALSE(plain.errors.empty());
    EXPECT_NE(plain.errors[0].find(" characters, N"), std::string::npos) << plain.errors[0];
}

INSTANTIATE_TEST_SUITE_P(Keys, Gs1CheckDigits, ::testing::ValuesIn(kCheckDigitCases),
                         [](const ::testing::TestParamInfo<CheckDigitCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(Gs1CheckDigitRequest, LeavesAWrongDigitOfAFullKeyAnError) {
    Encoded wrong = encode(kBrackets, "(01)09501101530004", true);
    EXPECT_EQ(wrong.status, KVRA2_ERROR_GS1);
    EXPECT_TRUE(wrong.notes.empty());
    EXPECT_EQ(wrong.errors,
              std::vector<std::string>{"(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3"});
}

TEST(Gs1InputFormSetter, RefusesAnUnknownForm) {
    kvra2_request* request = nullptr;
    ASSERT_EQ(kvra2_request_create(&request), KVRA2_OK);
    EXPECT_EQ(kvra2_request_set_gs1_input(request, 3), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_gs1_input(request, -1), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_gs1_input(nullptr, kScanned), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_gs1_check_digits(nullptr, 1), KVRA2_ERROR_ARGUMENT);
    kvra2_request_destroy(request);
}

}  // namespace

namespace {

// The element strings of a bracketed label without '\(' as a scanner reports
// them: GS after every field GS1 does not predefine, but the last.
std::string elementStringOf(const std::string& label) {
    std::string read = "]C1";
    bool separatorPending = false;
    for (std::size_t p = 0; p < label.size();) {
        std::size_t close = label.find(')', p);
        std::size_t next = std::min(label.find('(', close), label.size());
        std::string ai = label.substr(p + 1, close - p - 1);
        if (separatorPending) read += '\x1d';
        read += ai + label.substr(close + 1, next - close - 1);
        const kvra2::Gs1AiRule* rule = kvra2::findGs1AiRule(ai);
        separatorPending = rule == nullptr || !rule->predefinedLength;
        p = next;
    }
    return read;
}

// With GS1 findings as warnings, so that labels beyond one symbol's 48
// characters are drawn too.
Encoded encodeUnchecked(int form, const std::string& data) {
    kvra2_request* request = nullptr;
    EXPECT_EQ(kvra2_request_create(&request), KVRA2_OK);
    kvra2_request_set_data(request, data.data(), data.size());
    kvra2_request_set_gs1(request, 1);
    kvra2_request_set_gs1_check(request, 0);
    kvra2_request_set_gs1_input(request, form);
    char* modules = nullptr;
    Encoded result;
    result.status = kvra2_encode(request, &modules, nullptr);
    if (modules != nullptr) result.modules = modules;
    kvra2_free(modules);
    kvra2_request_destroy(request);
    return result;
}

// Every AI of the dictionary, in brackets and in the scanned form.
TEST(Gs1InputFormSweep, EveryValidSampleScansAsItsElementStrings) {
    for (int i = 0; i < kGs1ValidSampleCount; ++i) {
        const std::string label = kGs1ValidSamples[i].label;
        if (label.size() > KVRA2_LONGEST_DATA) continue;
        const std::string expected = elementStringOf(label);
        std::string caretForm = expected.substr(3);
        std::replace(caretForm.begin(), caretForm.end(), '\x1d', '^');
        for (const auto& [form, data] : {std::pair<int, std::string>{kBrackets, label}, {kScanned, caretForm}}) {
            Encoded result = encodeUnchecked(form, data);
            ASSERT_EQ(result.status, KVRA2_OK) << data;
            EXPECT_EQ(scanned(result.modules), expected) << data;
        }
    }
}

}  // namespace

namespace {

struct Place {
    std::string ai;
    long position;
};

// The AI and the offset in the data as given of the first finding.
Place firstFindingOf(int form, const std::string& data) {
    kvra2_request* request = nullptr;
    EXPECT_EQ(kvra2_request_create(&request), KVRA2_OK);
    kvra2_request_set_data(request, data.data(), data.size());
    kvra2_request_set_gs1(request, 1);
    kvra2_request_set_gs1_input(request, form);
    char* modules = nullptr;
    kvra2_findings* findings = nullptr;
    EXPECT_EQ(kvra2_encode(request, &modules, &findings), KVRA2_ERROR_GS1) << data;
    Place place{"?", -2};
    if (kvra2_findings_count(findings) > 0) {
        const kvra2_finding* f = kvra2_findings_at(findings, 0);
        place = {f->ai, f->position};
    }
    kvra2_free(modules);
    kvra2_findings_destroy(findings);
    kvra2_request_destroy(request);
    return place;
}

// A finding points into the data as the caller wrote it, in every form.
TEST(Gs1InputFormFindings, NameTheAiWhereTheCallerWroteIt) {
    struct Case {
        int form;
        std::string data;
        std::string ai;
        long position;
    };
    const Case cases[] = {
        {kBrackets, "(10)A\\(B(01)09501101530004", "01", 8},
        {kScanned, "]C110AB^0109501101530004", "01", 8},
        {kDigitalLink, "https://id.gs1.org/01/09501101530004/10/AB", "01", 19},
        {kDigitalLink, "https://id.gs1.org/01/09501101530003?17=261332", "17", 37},
        {kBrackets, "(99)A(B", "", 5},
    };
    for (const Case& c : cases) {
        Place place = firstFindingOf(c.form, c.data);
        EXPECT_EQ(place.ai, c.ai) << c.data;
        EXPECT_EQ(place.position, c.position) << c.data;
    }
}

}  // namespace
