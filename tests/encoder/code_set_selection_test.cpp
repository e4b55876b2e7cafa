// The symbol characters that the code set selection chooses, case by case.
#include "symbol_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sym;

namespace {

struct SelectionCase {
    const char* name;
    std::string text;  // prepared text; "\x86" is FNC1
    bool gs1;
    std::vector<int> symbols;  // start character to last data symbol
    int check;                 // check value, or -1 when not stated
    int modules;               // module count, or 0 when not stated
};

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string kFnc1 = "\x86";

// One case a line or two, the symbol characters as the rules give them.
// clang-format off
const SelectionCase kCases[] = {
    {"CodeSetB", "Code 128", false, std::vector<int>{START_B} + charsOf("Code 128"), 64, 123},
    {"EvenDigitsStartInC", "123456", false, {START_C, 12, 34, 56}, 44, 68},
    {"EightDigits", "12345678", false, {START_C, 12, 34, 56, 78}, 47, 79},
    {"FourDigitsStartInC", "1234", false, {START_C, 12, 34}, -1, 57},
    {"ThreeDigitsStayInB", "123", false, std::vector<int>{START_B} + charsOf("123"), -1, 0},
    {"OddDigitsLeaveLastToB", "12345", false, {START_C, 12, 34, CODE_B, ch('5')}, 54, 0},
    {"NineDigits", "123456789", false, {START_C, 12, 34, 56, 78, CODE_B, ch('9')}, -1, 0},
    {"FourDigitsAfterLetterStayInB", "A1234", false, std::vector<int>{START_B} + charsOf("A1234"), -1, 0},
    {"FiveDigitsSwitchToC", "A12345", false, {START_B, ch('A'), CODE_C, 12, 34, CODE_B, ch('5')}, 0, 101},
    {"DigitsInside", "AB12345CD", false,
     {START_B, ch('A'), ch('B'), CODE_C, 12, 34, CODE_B, ch('5'), ch('C'), ch('D')}, 11, 134},
    {"ShiftToOneControl", "AB\x01" "cd", false,
     {START_B, ch('A'), ch('B'), SHIFT, ctl(1), ch('c'), ch('d')}, 60, 101},
    {"ShiftToOneLowercase", "\x01" "a", false, {START_A, ctl(1), SHIFT, ch('a')}, -1, 0},
    {"SwitchToBForLowercaseRun", "\x01" "abc", false,
     {START_A, ctl(1), CODE_B, ch('a'), ch('b'), ch('c')}, 29, 0},
    {"ShiftsAndSwitches", "ab\x01" "cd\x01\x02" "ef", false,
     {START_B, ch('a'), ch('b'), SHIFT, ctl(1), ch('c'), ch('d'), CODE_A, ctl(1), ctl(2), CODE_B, ch('e'),
      ch('f')},
     44, 167},
    {"ControlsAfterDigits", "12345678\x01\x02", false, {START_C, 12, 34, 56, 78, CODE_A, ctl(1), ctl(2)}, 65, 0},
    {"Gs1Gtin", "0112345678901231", true, {START_C, FNC1, 1, 12, 34, 56, 78, 90, 12, 31}, 74, 134},
    {"PlainGtin", "0112345678901231", false, {START_C, 1, 12, 34, 56, 78, 90, 12, 31}, 70, 123},
    {"Gs1ElementStrings", "011234567890123110ABC123" + kFnc1 + "21XYZ", true,
     std::vector<int>{START_C, FNC1, 1, 12, 34, 56, 78, 90, 12, 31, 10, CODE_B} + charsOf("ABC123") +
         std::vector<int>{FNC1} + charsOf("21XYZ"),
     68, 288},
    {"Gs1ShortDigitsStartInB", "10ABC", true, std::vector<int>{START_B, FNC1} + charsOf("10ABC"), 79, 0},
    {"Fnc1BetweenPairs", "1234" + kFnc1 + "5678", false, {START_C, 12, 34, FNC1, 56, 78}, 75, 0},
    {"LeadingFnc1StartsInB", kFnc1 + "12345678", false, {START_B, FNC1, CODE_C, 12, 34, 56, 78}, 88, 0},
    {"TwoFnc1InB", "AB" + kFnc1 + kFnc1 + "CD", false,
     {START_B, ch('A'), ch('B'), FNC1, FNC1, ch('C'), ch('D')}, -1, 0},
    {"TwoFnc1AfterPairs", "1234" + kFnc1 + kFnc1, false, {START_C, 12, 34, FNC1, CODE_B, FNC1}, 62, 0},
    {"EndsInFnc1InB", "abc" + kFnc1, false, {START_B, ch('a'), ch('b'), ch('c'), FNC1}, 86, 79},
    {"EndsInFnc1InC", "1234" + kFnc1, false, {START_C, 12, 34, FNC1}, 79, 68},
    {"Fnc3TakenOver", "A\x80" "B", false, {START_B, ch('A'), FNC3, ch('B')}, 19, 0},
    {"DelInB", "a\x7f", false, {START_B, ch('a'), 95}, 50, 0},
    {"ShiftToDel", "\x01\x7f", false, {START_A, ctl(1), SHIFT, 95}, 31, 0},
    // After an FNC1 no look-ahead has prepared the next byte: one control
    // byte comes by SHIFT, two or more by a code switch.
    {"ShiftAfterFnc1", "a" + kFnc1 + "\x01" "b", false, {START_B, ch('a'), FNC1, SHIFT, ctl(1), ch('b')}, -1, 0},
    {"SwitchAfterFnc1", "a" + kFnc1 + "\x01\x02", false,
     {START_B, ch('a'), FNC1, CODE_A, ctl(1), ctl(2)}, -1, 0},
    {"LowercaseAfterFnc1InA", "\x01" + kFnc1 + "a" "B", false,
     {START_A, ctl(1), FNC1, SHIFT, ch('a'), ch('B')}, -1, 0},
    // Bytes 138 to 255: FNC4 and the character of byte - 128.
    {"ExtendedInB", "A\xC1", false, {START_B, ch('A'), FNC4_B, ch('A')}, -1, 0},
    {"ExtendedLowercase", "a\xE1", false, {START_B, ch('a'), FNC4_B, ch('a')}, -1, 0},
    {"ExtendedControlSwitchesToA", "A\x8A", false, {START_B, ch('A'), CODE_A, FNC4_A, ctl(10)}, -1, 0},
    {"ExtendedControlStartsInA", "\x8A", false, {START_A, FNC4_A, ctl(10)}, -1, 0},
    {"ExtendedLowercaseInA", "\x01\xE1", false, {START_A, ctl(1), CODE_B, FNC4_B, ch('a')}, -1, 0},
    {"ExtendedAfterDigits", "1234\xC1", false, {START_C, 12, 34, CODE_B, FNC4_B, ch('A')}, -1, 0},
    {"ExtendedControlAfterDigits", "1234\x8A", false, {START_C, 12, 34, CODE_A, FNC4_A, ctl(10)}, -1, 0},
};
// clang-format on

class CodeSetSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(CodeSetSelection, WritesTheExpectedSymbols) {
    const SelectionCase& c = GetParam();
    std::string modules = encodePrepared(c.text, c.gs1);
    std::vector<int> values = symbolValuesOf(modules);
    ASSERT_FALSE(values.empty()) << modules;
    std::vector<int> data(values.begin(), values.end() - 1);
    EXPECT_EQ(data, c.symbols);
    if (c.check >= 0) {
        EXPECT_EQ(values.back(), c.check);
    }
    if (c.modules > 0) {
        EXPECT_EQ(static_cast<int>(modules.size()), c.modules);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CodeSetSelection, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
