// The shortest code set choice beside zint's library, run as a referee: for
// random and tricky texts our symbol is never longer than zint's nor than
// the look-ahead rules', and ZXing reads every one back as its text.
#include "decoders.h"
#include "encoder/encode_symbol.h"
#include "encoder/shortest_code_sets.h"
#include "module_image.h"
#include "scanner_view.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace kvra2;

namespace {

std::string modulesOf(char* pattern) {
    std::unique_ptr<char, decltype(&std::free)> owned(pattern, &std::free);
    return owned ? std::string(owned.get()) : std::string();
}

std::string shortestModules(const std::string& prepared, bool gs1 = false) {
    return modulesOf(encodeShortestSymbol(prepared.data(), prepared.size(), gs1));
}

std::string ruleModules(const std::string& prepared, bool gs1 = false) {
    return modulesOf(encodeSymbol(prepared.data(), prepared.size(), gs1));
}

// zint's module string for the bytes (Latin-1, no function characters),
// stop included; empty when it refuses them.
std::string zintModules(const std::string& text) {
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (status >= ZINT_ERROR) return {};
    std::string modules;
    for (int x = 0; x < symbol->width; ++x)
        modules += ((symbol->encoded_data[0][x / 8] >> (x % 8)) & 1) != 0 ? '1' : '0';
    return modules;
}

// zint 2.11 takes a code set switch to end an FNC4 latch, so ZXing reads
// some of its symbols as other bytes; only a symbol that reads back as
// the text is a length to meet.
bool readsAs(const std::string& modules, const std::string& text) {
    DecodedSymbol decoded = decodeWithZXing(imageFromModules(modules));
    return decoded.found && decoded.bytes == scannerView(text, modules).bytes;
}

void expectShortestAndRead(const std::string& text) {
    const std::string ours = shortestModules(text);
    ASSERT_FALSE(ours.empty()) << testing::PrintToString(text);
    // zint refuses texts of more than its longest symbol.
    const std::string zint = zintModules(text);
    if (!zint.empty() && readsAs(zint, text)) {
        EXPECT_LE(ours.size(), zint.size()) << "longer than zint's: " << testing::PrintToString(text);
    }
    EXPECT_LE(ours.size(), ruleModules(text).size()) << "longer than the rules': " << testing::PrintToString(text);
    EXPECT_TRUE(readsAs(ours, text)) << testing::PrintToString(text);
}

// Runs of one byte class, so that digit runs, shifts, FNC4 and its latch
// all come up; function bytes are left out, as zint has no input for them.
std::string randomText(std::mt19937& rng) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int length = pick(1, 60);
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        const int byteClass = pick(0, 5);
        const int run = pick(1, 9);
        for (int i = 0; i < run && static_cast<int>(text.size()) < length; ++i) {
            int b = 0;
            switch (byteClass) {
            case 0: b = pick('0', '9'); break;
            case 1: b = pick(32, 95); break;
            case 2: b = pick(96, 127); break;
            case 3: b = pick(1, 31); break;
            case 4: b = pick(160, 255); break;
            default: b = pick('0', '9') + (pick(0, 1) != 0 ? 128 : 0); break;
            }
            if (b == 128 || b == 129 || b == 134) b = 'x';
            text += static_cast<char>(b);
        }
    }
    return text;
}

TEST(ShortestCodeSets, RandomTextsAreNeverLongerThanZintsOrTheRules) {
    std::mt19937 rng(20261225);
    for (int n = 0; n < 3000; ++n) expectShortestAndRead(randomText(rng));
}

// Lengths alone, for many more texts; zint's symbol is read only where it
// is the shorter, to see whether it holds the text at all.
TEST(ShortestCodeSets, AHundredThousandRandomTextsAreNeverLongerThanZints) {
    std::mt19937 rng(100000);
    int longer = 0;
    for (int n = 0; n < 100000; ++n) {
        const std::string text = randomText(rng);
        const std::string ours = shortestModules(text);
        const std::string zint = zintModules(text);
        if (!zint.empty() && ours.size() > zint.size() && readsAs(zint, text)) {
            ADD_FAILURE() << "longer than zint's: " << testing::PrintToString(text);
            if (++longer == 10) return;
        }
    }
}

TEST(ShortestCodeSets, DigitRunsOfEveryLengthAtEveryPosition) {
    for (const std::string around : {"AB", "ab", "\x01\x02", "\xE9\xE8", "a\x01"}) {
        for (int digits = 1; digits <= 12; ++digits) {
            for (int before = 0; before <= 3; ++before) {
                std::string text = around.substr(0, static_cast<std::size_t>(before % 3));
                for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + (d * 7 + before) % 10);
                text += around.substr(0, static_cast<std::size_t>((before + 1) % 3));
                expectShortestAndRead(text);
            }
        }
    }
}

TEST(ShortestCodeSets, TrickyTexts) {
    const std::vector<std::string> texts = {
        "74",
        "7",
        "123",
        "1234",
        "12345",
        "a1b2c3",
        "\x01"
        "a\x02"
        "b\x03",
        "aB\x01"
        "b",
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6",
        "\xE0\x01\xE1",
        "\xFF"
        "1234"
        "\xFF",
        "Lot 42 \xE9t\xE9",
        "\x1F\x60\x1F\x60\x1F",
        "0\xB0"
        "0\xB0",
        "ABCDEFabcdef\x01\x02\x03",
    };
    for (const std::string& text : texts) expectShortestAndRead(text);
}

// GS1: FNC1 after the start and between the element strings.
TEST(ShortestCodeSets, Gs1DataIsNeverLongerThanZints) {
    struct Case {
        std::string prepared;  // FNC1 (134) where a separator stands
        std::string zintInput;
    };
    const std::vector<Case> cases = {
        {"0109501101530003"
         "10LOT42\x86"
         "17261231",
         "[01]09501101530003[10]LOT42[17]261231"},
        {"00095011015300000001", "[00]095011015300000001"},
        {"10A1\x86"
         "211234567",
         "[10]A1[21]1234567"},
        {"3103000123", "[3103]000123"},
    };
    for (const Case& c : cases) {
        const std::string ours = shortestModules(c.prepared, true);
        std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
        symbol->symbology = BARCODE_GS1_128;
        ASSERT_LT(ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(c.zintInput.data()),
                                  static_cast<int>(c.zintInput.size())),
                  ZINT_ERROR)
            << c.zintInput;
        EXPECT_LE(static_cast<int>(ours.size()), symbol->width) << c.zintInput;
        EXPECT_LE(ours.size(), ruleModules(c.prepared, true).size()) << c.zintInput;
        DecodedSymbol decoded = decodeWithZXing(imageFromModules(ours));
        ASSERT_TRUE(decoded.found) << c.zintInput;
        EXPECT_EQ(decoded.bytes, gs1ScannerView(c.prepared, ours).bytes) << c.zintInput;
    }
}

// The rules reach the bytes a function character stands for too.
TEST(ShortestCodeSets, FunctionBytesAreNeverLongerThanTheRules) {
    std::mt19937 rng(7);
    for (int n = 0; n < 2000; ++n) {
        std::string text = randomText(rng);
        text[static_cast<std::size_t>(n) % text.size()] = static_cast<char>(n % 2 == 0 ? 134 : 128);
        const std::string ours = shortestModules(text);
        EXPECT_LE(ours.size(), ruleModules(text).size()) << testing::PrintToString(text);
        DecodedSymbol decoded = decodeWithZXing(imageFromModules(ours));
        ASSERT_TRUE(decoded.found) << testing::PrintToString(text);
        EXPECT_EQ(decoded.bytes, scannerView(text, ours).bytes) << testing::PrintToString(text);
    }
}

}  // namespace
