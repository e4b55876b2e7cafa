// Bracketed GS1 data: the prepared text, and the symbol as a scanner reads it.
#include "input/gs1_data.h"
#include "core/module_pattern.h"

#include "decoders.h"
#include "module_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace kvra2;

namespace {

const std::string kFnc1 = "\x86";

struct Gs1Case {
    const char* name;
    std::string data;
    std::string prepared;  // kFnc1 marks a separator
};

const Gs1Case kGs1Cases[] = {
    {"GtinBatchSerial", "(01)12345678901231(10)ABC123(21)XYZ", "011234567890123110ABC123" + kFnc1 + "21XYZ"},
    {"NoSeparatorAtEnd", "(10)ABC", "10ABC"},
    {"FourDigitIdentifier", "(21)X(8004)Y(10)Z", "21X" + kFnc1 + "8004Y" + kFnc1 + "10Z"},
    {"WildcardRowIsFixed", "(3103)000123(10)X", "310300012310X"},
    {"TwoDigitVariable", "(10)A(99)B", "10A" + kFnc1 + "99B"},
    {"DataBeforeFirstIdentifier", "AB(10)CD", "AB10CD"},
    {"UnclosedParenthesis", "(10", "(10"},
    {"SeparatorBeforeUnclosed", "(10)A(21", "10A" + kFnc1 + "(21"},
    {"LongGroupIsData", "(12345)AB(10)X", "(12345)AB10X"},
    {"SeparatorBeforeLongGroup", "(10)A(12345)B", "10A" + kFnc1 + "(12345)B"},
    {"EmptyIdentifierBeforeData", "()A", "A"},
    {"SeparatorBeforeEmptyIdentifier", "(10)A()B", "10A" + kFnc1 + "B"},
    {"IdentifierWithParenthesis", "((10)A", "(10A"},
    {"SearchSpansAnotherParenthesis", "(1(2)A", "1(2A"},
    {"LoneClosingParenthesis", "A)B", "A)B"},
    {"NoTildeEscapes", "(10)AB~999", "10AB~999"},
    {"VariableCountOfItems", "(30)12(10)X", "3012" + kFnc1 + "10X"},
    {"ListedIdentifier", "(4300)ACME(8012)V2(01)12345678901231",
     "4300ACME" + kFnc1 + "8012V2" + kFnc1 + "0112345678901231"},
    {"UnknownIdentifierIsFixed", "(04)12(10)X", "041210X"},
};

void PrintTo(const Gs1Case& c, std::ostream* os) { *os << c.name; }

class ParseGs1Data : public ::testing::TestWithParam<Gs1Case> {};

TEST_P(ParseGs1Data, GivesThePreparedText) {
    char* prepared = parseGs1Data(GetParam().data.c_str());
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(std::string(prepared), GetParam().prepared);
    std::free(prepared);
}

// Into a room of every size up to the whole text's: the same bytes as far as
// they fit, and not one byte past the room.
TEST_P(ParseGs1Data, IntoRoomStopsWhenFull) {
    const std::string& prepared = GetParam().prepared;
    for (std::size_t capacity = 0; capacity <= prepared.size() + 1; ++capacity) {
        std::string room(capacity + 8, '\xAA');
        std::size_t written = parseGs1DataInto(GetParam().data.c_str(), room.data(), capacity);
        EXPECT_EQ(written, std::min(capacity, prepared.size())) << "room " << capacity;
        EXPECT_EQ(room.substr(0, written), prepared.substr(0, written)) << "room " << capacity;
        EXPECT_EQ(room.substr(written), std::string(room.size() - written, '\xAA')) << "room " << capacity;
    }
}

// ZXing-C++ 1.4 reports a GS1-128 symbol as "]C1" and leaves the leading FNC1
// out of its bytes; each separator FNC1 reads as GS (0x1D).
std::string elementString(const std::string& prepared) {
    std::string expected = prepared;
    for (char& c : expected) {
        if (c == kFnc1[0]) c = '\x1d';
    }
    return expected;
}

TEST_P(ParseGs1Data, ScansAsTheElementString) {
    char* modules = patternFromGs1Data(GetParam().data.c_str());
    ASSERT_NE(modules, nullptr);
    DecodedSymbol decoded = decodeWithZXing(imageFromModules(modules));
    std::free(modules);
    ASSERT_TRUE(decoded.found);
    EXPECT_EQ(decoded.symbologyIdentifier, "]C1");
    EXPECT_EQ(decoded.bytes, elementString(GetParam().prepared));
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseGs1Data, ::testing::ValuesIn(kGs1Cases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ParseGs1Data, EmptyDataGivesAnEmptyText) {
    for (const char* data : {"", "()", "()()"}) {
        char* prepared = parseGs1Data(data);
        ASSERT_NE(prepared, nullptr) << data;
        EXPECT_STREQ(prepared, "") << data;
        std::free(prepared);
    }
}

TEST(PatternFromGs1Data, NothingToEncodeGivesNull) {
    for (const char* data : {"", "()", "()()"}) {
        EXPECT_EQ(patternFromGs1Data(data), nullptr) << "'" << data << "'";
    }
}

TEST(PatternFromGs1Data, TooLongDataGivesNull) {
    const std::string texts[] = {"(10)" + std::string(99, 'A'), "(10)" + std::string(1 << 20, 'A'),
                                 std::string(1 << 20, '(') + "(10)A", "(10)A(21)" + std::string(1 << 20, ')')};
    for (const std::string& data : texts) EXPECT_EQ(patternFromGs1Data(data.c_str()), nullptr) << data.size();
    EXPECT_EQ(parseGs1DataInto(nullptr, nullptr, 0), 0u);
}

TEST(PatternFromGs1Data, LongestStoredTextIsEncoded) {
    const std::string data = "(10)" + std::string(95, 'A');
    char* modules = patternFromGs1Data(data.c_str());
    ASSERT_NE(modules, nullptr);
    DecodedSymbol decoded = decodeWithZXing(imageFromModules(modules));
    std::free(modules);
    EXPECT_EQ(decoded.bytes, "10" + std::string(95, 'A'));
}

}  // namespace
