// Symbols drawn from the module strings are read back by ZXing-C++: the
// decoded bytes must be the prepared text, for texts of every byte class.
#include "decoders.h"
#include "input/escapes.h"
#include "kvra2.h"
#include "module_image.h"
#include "scanner_view.h"
#include "symbol_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace kvra2;

namespace {

// Byte classes of a prepared text that a scanner can give back.
unsigned char randomByte(std::mt19937& rng, int byteClass) {
    auto pick = [&rng](int lo, int hi) {
        return static_cast<unsigned char>(std::uniform_int_distribution<int>(lo, hi)(rng));
    };
    switch (byteClass) {
    case 0: return pick('0', '9');
    case 1: return pick(32, 95);
    case 2: return pick(96, 127);
    case 3: return pick(1, 31);
    case 4: return kFnc1Byte;
    default: return pick(128, 255);
    }
}

// Texts made of runs of one class, so that digit runs, shifts and
// switches all occur; FNC1 and the bytes of 128 and more come singly.
std::string randomPreparedText(std::mt19937& rng) {
    int length = std::uniform_int_distribution<int>(1, 100)(rng);
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        int byteClass = std::uniform_int_distribution<int>(0, 5)(rng);
        int run = byteClass >= 4 ? 1 : std::uniform_int_distribution<int>(1, 7)(rng);
        for (int i = 0; i < run && static_cast<int>(text.size()) < length; ++i)
            text += static_cast<char>(randomByte(rng, byteClass));
    }
    return text;
}

void expectRoundTrip(const std::string& prepared, const std::string& modules) {
    EXPECT_EQ(symbolShapeFault(modules, false), "") << testing::PrintToString(prepared);
    DecodedSymbol decoded = decodeWithZXing(imageFromModules(modules));
    ScannerView expected = scannerView(prepared, modules);
    ASSERT_TRUE(decoded.found) << testing::PrintToString(prepared);
    EXPECT_EQ(decoded.bytes, expected.bytes) << testing::PrintToString(prepared);
    EXPECT_EQ(decoded.symbologyIdentifier, expected.symbologyIdentifier) << testing::PrintToString(prepared);
}

TEST(RoundTrip, GeneratedPreparedTextsDecodeToThemselves) {
    std::mt19937 rng(20261222);
    for (int n = 0; n < 3000; ++n) {
        std::string prepared = randomPreparedText(rng);
        expectRoundTrip(prepared, encodePrepared(prepared));
        if (HasFailure()) break;
    }
}

TEST(RoundTrip, Fnc1AtEveryPosition) {
    const std::string bases[] = {"ABCDEFGH", "abcdefgh", "12345678", "A1b2C3d4", "\x01\x02\x03\x04\x05\x06\x07\x08"};
    for (const std::string& base : bases) {
        for (size_t at = 0; at <= base.size(); ++at) {
            std::string prepared = base;
            prepared.insert(at, 1, static_cast<char>(kFnc1Byte));
            expectRoundTrip(prepared, encodePrepared(prepared));
        }
    }
}

TEST(RoundTrip, EveryHighByteNextToEveryClass) {
    const std::string neighbours[] = {"A", "a", "\x01", "1234", "\xC1", "\x8A", "\xE1", "\x85", "\x80"};
    for (int b = 128; b <= 255; ++b) {
        for (const std::string& n : neighbours) {
            std::string extended(1, static_cast<char>(b));
            expectRoundTrip(extended + n, encodePrepared(extended + n));
            expectRoundTrip(n + extended + n, encodePrepared(n + extended + n));
        }
    }
}

// Nothing to read but function characters; five FNC3 give a check value
// of 102, which ZXing reads as an FNC1 before any byte.
TEST(RoundTrip, FunctionCharactersOnly) {
    const std::string texts[] = {"\x80", "\x81", "\x81\x80", "\x80\x80\x80\x80\x80", "\x80\x86", "\x86\x81"};
    for (const std::string& text : texts) expectRoundTrip(text, encodePrepared(text));
}

TEST(RoundTrip, EscapedTextsThroughTheExport) {
    std::mt19937 rng(7);
    const char* pieces[] = {"~013", "~010", "~999",  "~126", "~001",  "~031",
                            "~127", "AB",   "12345", "xyz",  "~~065", "~0"};
    for (int n = 0; n < 500; ++n) {
        std::string text;
        int count = std::uniform_int_distribution<int>(1, 12)(rng);
        for (int i = 0; i < count; ++i) text += pieces[std::uniform_int_distribution<int>(0, 11)(rng)];
        char* prepared = expandEscapes(text.c_str());
        std::string expected = prepared;
        std::free(prepared);
        char* modules = KVRA2bitpattern_code128(text.data());
        if (expected.empty() || expected.size() > 100) {
            EXPECT_EQ(modules, nullptr) << text;
            continue;
        }
        ASSERT_NE(modules, nullptr) << text;
        expectRoundTrip(expected, modules);
        std::free(modules);
    }
}

TEST(RoundTrip, WorstCaseTextsStayWithinTheBuffers) {
    // Alternating extended bytes that each need the other code set cost the
    // most symbol characters per byte.
    const std::string patterns[] = {"\x8A\xE1",
                                    "\x8A"
                                    "a"
                                    "b",
                                    "\xE1\x01\x02",
                                    "a\x86\x01"
                                    "b",
                                    "\x01"
                                    "a",
                                    "\xE1\x82",
                                    "\x85"
                                    "a"
                                    "b",
                                    "\x89\x86"
                                    "a"};
    for (const std::string& p : patterns) {
        std::string prepared;
        while (prepared.size() + p.size() <= 100) prepared += p;
        std::string modules = encodePrepared(prepared);
        EXPECT_LE(modules.size(), static_cast<size_t>((4 * 100 + 3) * 11 + 13));
        expectRoundTrip(prepared, modules);
    }
}

}  // namespace
