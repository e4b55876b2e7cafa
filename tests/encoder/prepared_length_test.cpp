// The encoder's entry takes prepared texts of 1 to 100 bytes only; every
// other one is released (the sanitizer runs catch a leak) and gives null.
#include "code128_symbols.h"
#include "encoder/encode_symbol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace kvra2;

namespace {

char* mallocCopy(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

TEST(EncoderEntry, NullTextGivesNull) {
    EXPECT_EQ(encodeSymbol(nullptr, false), nullptr);
    EXPECT_EQ(encodeSymbol(nullptr, true), nullptr);
}

struct LengthCase {
    const char* name;
    std::string text;
    bool encoded;
};

const LengthCase kLengthCases[] = {
    {"Empty", "", false},
    {"OneByte", "A", true},
    {"HundredLetters", std::string(100, 'A'), true},
    {"HundredFnc1", std::string(100, '\x86'), true},
    {"HundredExtended", std::string(100, '\xE1'), true},
    {"HundredAndOneLetters", std::string(101, 'A'), false},
    {"HundredAndOneDigits", std::string(101, '7'), false},
    {"TwoHundredExtended", std::string(200, '\x8A'), false},
};

class PreparedLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(PreparedLength, EncodesExactlyOneToHundredBytes) {
    const LengthCase& c = GetParam();
    for (bool gs1 : {false, true}) {
        char* modules = encodeSymbol(mallocCopy(c.text), gs1);
        EXPECT_EQ(modules != nullptr, c.encoded) << "gs1 " << gs1;
        if (modules != nullptr) {
            EXPECT_EQ(symbolShapeFault(modules, gs1), "") << "gs1 " << gs1;
        }
        std::free(modules);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreparedLength, ::testing::ValuesIn(kLengthCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
