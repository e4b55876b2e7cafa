// The symbol table, the check character and the module expansion.
#include "encoder/symbol_table.h"
#include "encoder/symbol_bytes.h"
#include "symbol_values.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace kvra2;

namespace {

std::string expand(const std::vector<unsigned char>& symbols) {
    std::string buffer(symbols.size() * kModulesPerSymbol + kStopModules + 1, '\0');
    expandModules(symbols.data(), static_cast<int>(symbols.size()), buffer.data());
    return buffer.c_str();
}

std::vector<unsigned char> withCheck(std::vector<unsigned char> symbols) {
    symbols.push_back(checkCharacter(symbols.data(), static_cast<int>(symbols.size())));
    return symbols;
}

TEST(SymbolTable, EveryRowIsAValidCode128Character) {
    std::set<std::vector<unsigned char>> patterns;
    for (int v = 0; v < kSymbolCount; ++v) {
        const SymbolEntry& row = kSymbolTable[v];
        int modules = 0, barModules = 0;
        for (int e = 0; e < 6; ++e) {
            EXPECT_GE(row.widths[e], 1);
            EXPECT_LE(row.widths[e], 4);
            modules += row.widths[e];
            if (e % 2 == 0) barModules += row.widths[e];
        }
        EXPECT_EQ(modules, 11) << "row " << v;
        EXPECT_EQ(barModules % 2, 0) << "row " << v;
        patterns.insert(std::vector<unsigned char>(row.widths, row.widths + 6));
    }
    EXPECT_EQ(patterns.size(), static_cast<size_t>(kSymbolCount));
}

// Rows of ISO/IEC 15417's table of symbol characters: what each value
// stands for in code sets A, B and C, written as the standard lists them.
struct KeyRow {
    int value;
    unsigned char setA;
    unsigned char setB;
    unsigned char setC;
};

// Three rows of the standard a line.
// clang-format off
const KeyRow kStandardKeys[] = {
    {0, ' ', ' ', 0},           {1, '!', '!', 1},          {16, '0', '0', 16},
    {25, '9', '9', 25},         {33, 'A', 'A', 33},        {58, 'Z', 'Z', 58},
    {63, '_', '_', 63},         {64, 0x00, '`', 64},       {65, 0x01, 'a', 65},
    {77, 0x0D, 'm', 77},        {90, 0x1A, 'z', 90},       {93, 0x1D, '}', 93},
    {95, 0x1F, 0x7F, 95},       {96, kFnc3, kFnc3, 96},    {97, kFnc2, kFnc2, 97},
    {98, kShift, kShift, 98},   {99, kCodeC, kCodeC, 99},  {100, kCodeB, kFnc4InSetB, kCodeB},
    {101, kFnc4InSetA, kCodeA, kCodeA}, {102, kFnc1, kFnc1, kFnc1},
    {103, kStartA, kStartA, kStartA},   {104, kStartB, kStartB, kStartB},
    {105, kStartC, kStartC, kStartC},
};
// clang-format on

TEST(SymbolTable, KeysAreTheStandards) {
    for (const KeyRow& r : kStandardKeys) {
        const SymbolEntry& row = kSymbolTable[r.value];
        EXPECT_EQ(row.keyA, r.setA) << "value " << r.value;
        EXPECT_EQ(row.keyB, r.setB) << "value " << r.value;
        EXPECT_EQ(row.keyC, r.setC) << "value " << r.value;
    }
}

TEST(SymbolTable, EverySymbolByteFindsItsRow) {
    for (int v = 0; v < kSymbolCount; ++v) EXPECT_EQ(symbolRow(static_cast<unsigned char>(v + 32)), v);
}

TEST(SymbolTable, RowsMatchTheStandardsWidths) {
    struct Row {
        int value;
        std::vector<unsigned char> widths;
    };
    const Row rows[] = {
        {0, {2, 1, 2, 2, 2, 2}},   {64, {1, 1, 1, 4, 2, 2}},  {95, {1, 1, 4, 1, 1, 3}},  {96, {1, 1, 4, 3, 1, 1}},
        {102, {4, 1, 1, 1, 3, 1}}, {103, {2, 1, 1, 4, 1, 2}}, {104, {2, 1, 1, 2, 1, 4}}, {105, {2, 1, 1, 2, 3, 2}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(std::vector<unsigned char>(kSymbolTable[r.value].widths, kSymbolTable[r.value].widths + 6), r.widths)
            << "row " << r.value;
    EXPECT_EQ(std::vector<unsigned char>(kStopPattern, kStopPattern + 7),
              (std::vector<unsigned char>{2, 3, 3, 1, 1, 1, 2}));
}

struct CheckCase {
    const char* name;
    std::vector<unsigned char> symbols;
    int checkByte;
    const char* modules;  // nullptr when only the length is stated
    int moduleCount;
};

const CheckCase kCheckCases[] = {
    {"StartBAlone", {kStartB}, 33, "11010010000110011011001100011101011", 35},
    {"StartCDigitPairs",
     {kStartC, 12 + 32, 34 + 32, 56 + 32},
     44 + 32,
     "11010011100101100111001000101100011100010110100011011101100011101011",
     68},
    {"CodeTextInB", {kStartB, 'C', 'o', 'd', 'e', ' ', '1', '2', '8'}, 64 + 32, nullptr, 123},
    {"Gs1Gtin",
     {kStartC, kFnc1, 1 + 32, 12 + 32, 34 + 32, 56 + 32, 78 + 32, 90 + 32, 12 + 32, 31 + 32},
     74 + 32,
     nullptr,
     134},
    {"StartBFnc1", {kStartB, kFnc1}, 32, nullptr, 46},
    {"StartBDel", {kStartB, 127}, 128, nullptr, 46},
};

class CheckCharacter : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCharacter, WeightsEachSymbolByItsPosition) {
    const CheckCase& c = GetParam();
    std::vector<unsigned char> symbols = withCheck(c.symbols);
    EXPECT_EQ(symbols.back(), c.checkByte);
    std::string modules = expand(symbols);
    EXPECT_EQ(static_cast<int>(modules.size()), c.moduleCount);
    if (c.modules != nullptr) {
        EXPECT_EQ(modules, c.modules);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckCharacter, ::testing::ValuesIn(kCheckCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ExpandModules, CheckValue96ExpandsLikeFnc3) {
    std::string modules = expand({kStartB, 127, 128});
    EXPECT_EQ(modules.substr(22, 11), "10111100010");
    EXPECT_EQ(symbolValuesOf(modules), (std::vector<int>{104, 95, 96}));
}

TEST(ExpandModules, EveryRowExpandsToItsStandardPattern) {
    for (int v = 0; v < kSymbolCount; ++v) {
        std::string modules = expand({static_cast<unsigned char>(v + 32)});
        EXPECT_EQ(symbolValuesOf(modules), std::vector<int>{v}) << "row " << v;
    }
}

}  // namespace
