// Every byte of 128 and more that a host writes into a plain text reads
// back from the scanner as that very byte, wherever it stands; only FNC3
// (128), FNC2 (129) and FNC1 (134) are written as function characters.
#include "decoders.h"
#include "kvra2.h"
#include "module_image.h"
#include "scanner_view.h"
#include "symbol_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Surroundings {
    const char* name;
    std::string before;
    std::string after;
    int times;  // the byte written this many times in a row
};

// Neighbours of every code set and every reason to shift or switch: the
// byte's own set may be A (bytes whose character is a control) or B.
const Surroundings kSurroundings[] = {
    {"Alone", "", "", 1},
    {"Twice", "", "", 2},
    {"BetweenLetters", "AB", "CD", 1},
    {"BetweenLowercase", "ab", "cd", 1},
    {"LowercaseRunAfter", "A", "bcd", 1},
    {"BetweenDigitRuns", "123456", "7890", 1},
    {"AfterDigitRun", "12345678", "", 1},
    {"BeforeDigitRun", "", "123456", 1},
    {"BetweenControls", "\x01", "\x02", 1},
    {"BetweenControlRuns", "\x01\x02", "\x03\x04", 3},
    {"BeforeOneControl", "xy", "\x1f", 1},
    {"AfterShiftedControl", "ab\x01", "ef", 1},
    {"AfterFnc1", "AB\x86", "CD", 1},
    {"BeforeFnc1", "AB",
     "\x86"
     "CD",
     1},
};

void PrintTo(const Surroundings& s, std::ostream* os) { *os << s.name; }

bool isFunctionByte(int b) { return b == kFnc3Byte || b == kFnc2Byte || b == kFnc1Byte; }

std::string decodedBytesOf(std::string text) {
    if (text.empty()) return "";
    char* pattern = KVRA2bitpattern_code128(text.data());
    std::string modules = pattern;
    std::free(pattern);
    return decodeWithZXing(imageFromModules(modules)).bytes;
}

class HighBytes : public ::testing::TestWithParam<Surroundings> {};

TEST_P(HighBytes, ReadBackAsThemselvesExceptFunctionCharacters) {
    const Surroundings& s = GetParam();
    for (int b = 128; b <= 255; ++b) {
        std::string text = s.before + std::string(s.times, static_cast<char>(b)) + s.after;
        char* pattern = KVRA2bitpattern_code128(text.data());
        ASSERT_NE(pattern, nullptr) << "byte " << b;
        std::string modules = pattern;
        std::free(pattern);
        EXPECT_EQ(symbolShapeFault(modules, false), "") << "byte " << b;

        DecodedSymbol decoded = decodeWithZXing(imageFromModules(modules));
        ASSERT_TRUE(decoded.found) << "byte " << b;
        ScannerView expected = scannerView(text, modules);
        EXPECT_EQ(decoded.bytes, expected.bytes) << "byte " << b;
        EXPECT_EQ(decoded.symbologyIdentifier, expected.symbologyIdentifier) << "byte " << b;

        std::vector<int> values = symbolValuesOf(modules);
        if (isFunctionByte(b)) {
            // Stated without the scanner view: the function character is in
            // the symbol, and FNC2 and FNC3 give the scanner nothing beyond
            // what their surroundings give.
            int function = b - 32;
            EXPECT_NE(std::find(values.begin() + 1, values.end() - 1, function), values.end() - 1) << "byte " << b;
            if (b != kFnc1Byte) {
                EXPECT_EQ(decoded.bytes, decodedBytesOf(s.before + s.after)) << "byte " << b;
            }
        } else {
            EXPECT_NE(decoded.bytes.find(std::string(s.times, static_cast<char>(b))), std::string::npos)
                << "byte " << b;
            // No start character inside the symbol and no SHIFT or code
            // switch unless ahead of a character, as the bytes would make
            // when taken over as they stand.
            EXPECT_EQ(std::count_if(values.begin() + 1, values.end() - 1, [](int v) { return v >= sym::START_A; }), 0)
                << "byte " << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surroundings, HighBytes, ::testing::ValuesIn(kSurroundings),
                         [](const auto& test) { return std::string(test.param.name); });

// The two texts that showed the fault: the bytes are data, not SHIFT and
// code switches.
TEST(HighBytes, SwitchBytesAreData) {
    struct Case {
        std::string text;
        std::vector<int> symbols;  // start character to last data symbol
    };
    using namespace sym;
    const Case cases[] = {
        {"ab\x85"
         "cd",
         {START_B, ch('a'), ch('b'), CODE_A, FNC4_A, ctl(5), CODE_B, ch('c'), ch('d')}},
        {"10\x89 off", {START_B, ch('1'), ch('0'), CODE_A, FNC4_A, ctl(9), ch(' '), CODE_B, ch('o'), ch('f'), ch('f')}},
        {"\x82", {START_A, FNC4_A, ctl(2)}},
        {"A\x87"
         "B",
         {START_B, ch('A'), CODE_A, FNC4_A, ctl(7), ch('B')}},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        char* pattern = KVRA2bitpattern_code128(text.data());
        ASSERT_NE(pattern, nullptr);
        std::vector<int> values = symbolValuesOf(pattern);
        std::free(pattern);
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(std::vector<int>(values.begin(), values.end() - 1), c.symbols) << testing::PrintToString(c.text);
    }
}

}  // namespace
