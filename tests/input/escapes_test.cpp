// Tilde escapes and the length bound of the plain path.
#include "input/escapes.h"
#include "core/module_pattern.h"
#include "kvra2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace kvra2;

namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string prepared;  // "\x86" is FNC1
};

const EscapeCase kEscapeCases[] = {
    {"NoTilde", "Code 128", "Code 128"},
    {"Letter", "~065", "A"},
    {"LetterInText", "A~0651", "AA1"},
    {"CarriageReturnLineFeed", "~013~010", "\r\n"},
    {"Tilde", "~126", "~"},
    {"Fnc1", "AB~999CD",
     "AB\x86"
     "CD"},
    {"EndsInFnc1", "AB~999", "AB\x86"},
    {"Zero", "A~000B", "AB"},
    {"AboveAscii", "A~128B", "AB"},
    {"BelowFnc1", "A~998B", "AB"},
    {"Negative", "A~-65B", "AB"},
    {"Letters", "A~abcB", "AB"},
    {"StopsAtNonDigit", "~12A", "\x0c"},
    {"LeadingSpace", "~ 65", "A"},
    {"LeadingTab", "~\t65", "A"},
    {"PlusSign", "~+65", "A"},
    {"DigitLetterDigit", "~6A5", "\x06"},
    {"TildeAlone", "~", "~"},
    {"TildeAtEnd", "A~", "A~"},
    {"OneByteBehind", "A~1", "A~1"},
    {"TwoBytesBehind", "A~12", "A~12"},
    {"SecondTildeIsADigitPlace", "~~065", "5"},
    {"RawFnc1Byte",
     "A\x86"
     "B",
     "A\x86"
     "B"},
    {"HighBytesCopied", "\xC4\xE9", "\xC4\xE9"},
    {"OnlyDroppedEscapes", "~000~128", ""},
};

class ExpandEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ExpandEscapes, GivesThePreparedText) {
    const EscapeCase& c = GetParam();
    char* prepared = expandEscapes(c.text.c_str());
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(std::string(prepared), c.prepared);
    std::free(prepared);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandEscapes, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Into a room of every size up to the whole text's: the same bytes as far as
// they fit, and not one byte past the room.
TEST_P(ExpandEscapes, IntoRoomStopsWhenFull) {
    const EscapeCase& c = GetParam();
    for (std::size_t capacity = 0; capacity <= c.prepared.size() + 1; ++capacity) {
        std::string room(capacity + 8, '\xAA');
        std::size_t written = expandEscapesInto(c.text.c_str(), room.data(), capacity);
        EXPECT_EQ(written, std::min(capacity, c.prepared.size())) << "room " << capacity;
        EXPECT_EQ(room.substr(0, written), c.prepared.substr(0, written)) << "room " << capacity;
        EXPECT_EQ(room.substr(written), std::string(room.size() - written, '\xAA')) << "room " << capacity;
    }
}

TEST(ExpandEscapes, LeavesTheTextAlone) {
    std::string text = "A~065~999";
    std::string before = text;
    std::free(expandEscapes(text.c_str()));
    EXPECT_EQ(text, before);
}

struct BoundCase {
    const char* name;
    std::string text;
    bool encoded;
};

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

const BoundCase kBoundCases[] = {
    {"Empty", "", false},
    {"OnlyDroppedEscapes", "~000~abc~128", false},
    {"Exactly100Bytes", repeat("A", 100), true},
    {"101Bytes", repeat("A", 101), false},
    {"104BytesWithOneEscapeExpandTo101", repeat("A", 100) + "~065", false},
    {"104BytesWithTwoEscapesExpandTo98", repeat("A", 96) + "~065~066", true},
    {"EscapesDownTo100", repeat("~065", 100), true},
    {"Fnc1CountsAsOneByte", repeat("~999", 100), true},
    {"MegabyteOfText", repeat("A", 1 << 20), false},
    {"MegabyteOfEscapes", repeat("~065", 1 << 18), false},
    {"HundredBytesThenMegabyteOfDroppedEscapes", repeat("A", 100) + repeat("~000", 1 << 18), true},
    {"TildeBehindByte100", repeat("A", 100) + "~", false},
};

class PlainPathBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(PlainPathBound, EncodesOneTo100PreparedBytes) {
    const BoundCase& c = GetParam();
    char* modules = patternFromText(c.text.c_str());
    EXPECT_EQ(modules != nullptr, c.encoded);
    std::free(modules);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainPathBound, ::testing::ValuesIn(kBoundCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PlainPath, NullTextGivesNull) {
    EXPECT_EQ(patternFromText(nullptr), nullptr);
    EXPECT_EQ(KVRA2bitpattern_code128(nullptr), nullptr);
}

TEST(PlainPath, ExportIgnoresTheGs1Setting) {
    char data[] = "0112345678901231";
    char* plain = KVRA2bitpattern_code128(data);
    KVRA2setGs1(true);
    char* withGs1Set = KVRA2bitpattern_code128(data);
    KVRA2setGs1(false);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(withGs1Set, nullptr);
    EXPECT_STREQ(plain, withGs1Set);
    EXPECT_EQ(std::string(plain).size(), 123u);
    std::free(plain);
    std::free(withGs1Set);
}

TEST(PlainPath, EscapedFnc1EncodesLikeTheRawByte) {
    char escaped[] = "AB~999CD";
    char raw[] =
        "AB\x86"
        "CD";
    char* a = KVRA2bitpattern_code128(escaped);
    char* b = KVRA2bitpattern_code128(raw);
    EXPECT_STREQ(a, b);
    std::free(a);
    std::free(b);
}

}  // namespace
