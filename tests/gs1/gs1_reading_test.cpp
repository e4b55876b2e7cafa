// Each input form read into element strings, shown in brackets: the edges of
// GS1's notation, of the scanned form and of Digital Link URIs.
#include "gs1/gs1_reading.h"

#include <gtest/gtest.h>

#include <string>

using namespace kvra2;

namespace {

struct ReadingCase {
    const char* name;
    Gs1InputForm form;
    std::string text;
    std::string elements;  // in brackets, values as they are; "" when refused
    std::string error;     // the notation error when refused
};

const ReadingCase kReadingCases[] = {
    // Brackets: a backslash escapes only '('; ')' is data.
    {"BackslashBeforeOtherIsData", Gs1InputForm::Brackets, "(99)A\\B", "(99)A\\B", ""},
    {"ClosingParenthesisIsData", Gs1InputForm::Brackets, "(99)A)B", "(99)A)B", ""},
    {"EscapeAtTheEnd", Gs1InputForm::Brackets, "(99)A\\(", "(99)A(", ""},
    {"EmptyValueKept", Gs1InputForm::Brackets, "(99)(10)A", "(99)(10)A", ""},
    {"FiveDigitsOpenNoAi", Gs1InputForm::Brackets, "(12345)A", "",
     "'(' at character 1 opens no AI of two to four digits; write \\( for a '(' in a value"},
    {"OneDigitOpensNoAi", Gs1InputForm::Brackets, "(1)A", "",
     "'(' at character 1 opens no AI of two to four digits; write \\( for a '(' in a value"},
    {"SquareBracketWithoutAi", Gs1InputForm::Brackets, "[01]09501101530003[X]1", "",
     "'[' at character 19 opens no AI of two to four digits"},
    {"Empty", Gs1InputForm::Brackets, "", "", "no AI in the data"},
    // Scanned: GS1 allows FNC1 after a field of predefined length.
    {"SeparatorAfterFixedField", Gs1InputForm::Scanned, "0109501101530003^10A", "(01)09501101530003(10)A", ""},
    {"LeadingFnc1", Gs1InputForm::Scanned, "^0109501101530003", "(01)09501101530003", ""},
    {"TrailingSeparator", Gs1InputForm::Scanned, "10A^", "(10)A", ""},
    {"FourDigitAi", Gs1InputForm::Scanned, "8008261231120000", "(8008)261231120000", ""},
    {"ShortFixedFieldTakesWhatIsLeft", Gs1InputForm::Scanned, "01123", "(01)123", ""},
    {"OnlyTheSymbologyIdentifier", Gs1InputForm::Scanned, "]C1", "", "no AI in the data"},
    // Digital Link: keys and qualifiers from GS1's dictionary.
    {"UpperCaseScheme", Gs1InputForm::DigitalLink, "HTTPS://id.gs1.org/00/106141411234567897", "(00)106141411234567897",
     ""},
    {"PlainHttpTrailingSlashFragment", Gs1InputForm::DigitalLink, "http://example.com/01/09501101530003/?17=261231#top",
     "(01)09501101530003(17)261231", ""},
    {"AllThreeQualifiers", Gs1InputForm::DigitalLink, "https://id.gs1.org/01/09501101530003/22/V/10/L/21/S",
     "(01)09501101530003(22)V(10)L(21)S", ""},
    {"OtherSequenceOfQualifiers", Gs1InputForm::DigitalLink, "https://id.gs1.org/01/09501101530003/235/T1",
     "(01)09501101530003(235)T1", ""},
    {"QualifiersOfTwoSequencesMixed", Gs1InputForm::DigitalLink, "https://id.gs1.org/01/09501101530003/10/L/235/T1", "",
     "the URI's path holds no GS1 primary key with its value and qualifiers in GS1's order, such as "
     "/01/09501101530003/10/AB12"},
    {"LocationWithExtension", Gs1InputForm::DigitalLink, "https://id.gs1.org/414/9501101530003/254/A1",
     "(414)9501101530003(254)A1", ""},
    {"KeyWithoutQualifiers", Gs1InputForm::DigitalLink, "https://id.gs1.org/8004/9501101530003X/7040/1A2B",
     "(8004)9501101530003X(7040)1A2B", ""},
    {"NoPath", Gs1InputForm::DigitalLink, "https://id.gs1.org?01=09501101530003", "",
     "the URI's path holds no GS1 primary key with its value and qualifiers in GS1's order, such as "
     "/01/09501101530003/10/AB12"},
    {"UnknownAiInTheQuery", Gs1InputForm::DigitalLink, "https://id.gs1.org/01/09501101530003?23=X", "",
     "unknown AI, GS1 defines no (23)"},
    {"PercentDecodedValue", Gs1InputForm::DigitalLink, "https://id.gs1.org/01/09501101530003/10/A%2FB%21",
     "(01)09501101530003(10)A/B!", ""},
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class Gs1Readings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(Gs1Readings, GivesTheElementStringsOrTheError) {
    const ReadingCase& c = GetParam();
    Gs1Reading reading = readGs1Data(c.text, c.form);
    if (c.elements.empty()) {
        ASSERT_EQ(reading.errors.size(), 1u) << c.text;
        EXPECT_EQ(reading.errors[0].text, c.error);
        EXPECT_TRUE(reading.elements.empty());
        return;
    }
    EXPECT_TRUE(reading.errors.empty()) << reading.errors[0].text;
    EXPECT_EQ(gs1HumanReadable(reading.elements), c.elements) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, Gs1Readings, ::testing::ValuesIn(kReadingCases),
                         [](const ::testing::TestParamInfo<ReadingCase>& test) {
                             return std::string(test.param.name);
                         });

// FNC1 after every field GS1 does not predefine but the last; an AI GS1 does
// not define counts as one of variable length.
TEST(Gs1SymbolText, PutsTheSeparatorWhereGs1Does) {
    const std::vector<Gs1Element> elements = {
        {"01", "09501101530003", 0}, {"10", "A", 0}, {"17", "261231", 0}, {"23", "X", 0}, {"21", "S", 0}};
    EXPECT_EQ(gs1SymbolText(elements, '^'),
              "0109501101530003"
              "10A^"
              "17261231"
              "23X^"
              "21S");
}

}  // namespace
