// The shortest code set choice beside two peers run as referees, zint's
// library and bwip-js (in node): for random and tricky texts, plain and
// GS1, our symbol is never longer than a peer's that reads back as the
// same data, nor than the look-ahead rules', and ZXing reads every one of
// ours back as its data. GS1 data goes the label's way, as the tool, the C
// interface and Python make it.
#include "code128_symbols.h"
#include "decoders.h"
#include "encoder/encode_symbol.h"
#include "encoder/shortest_code_sets.h"
#include "gs1_valid_samples.h"
#include "label/gs1_label_data.h"
#include "label/label.h"
#include "module_image.h"
#include "scanner_view.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstdio>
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

// A GS1 label's symbol and prepared text, by its code set choice, its
// findings as warnings: random element strings need not keep GS1's rules.
struct Gs1Symbol {
    std::string modules;   // empty when the label is refused
    std::string prepared;  // the element strings, FNC1 as byte 134
};

Gs1Symbol gs1LabelSymbol(const std::string& bracketed, bool shortest = true) {
    LabelRequest request;
    request.data = bracketed;
    request.gs1 = true;
    request.gs1Errors = false;
    request.shortest = shortest;
    Gs1Symbol symbol;
    Diagnostics findings;
    Gs1LabelData data;
    if (readGs1LabelData(request, data, findings) != Status::Ok) return symbol;
    symbol.prepared = data.symbolText;
    ModuleString modules;
    if (encodeLabel(request, modules, findings) == Status::Ok) symbol.modules = modules.get();
    return symbol;
}

std::string zintModules(int symbology, int inputMode, const std::string& text) {
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->input_mode = inputMode;
    const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (status >= ZINT_ERROR) return {};
    std::string modules;
    for (int x = 0; x < symbol->width; ++x)
        modules += ((symbol->encoded_data[0][x / 8] >> (x % 8)) & 1) != 0 ? '1' : '0';
    return modules;
}

// zint's symbol of the bytes (Latin-1, no function characters), stop
// included; empty when it refuses them.
std::string zintPlain(const std::string& text) { return zintModules(BARCODE_CODE128, DATA_MODE, text); }

std::string zintGs1(const std::string& bracketed) {
    return zintModules(BARCODE_GS1_128, GS1_MODE | GS1PARENS_MODE | GS1NOCHECK_MODE, bracketed);
}

// bwip-js's symbols of many texts at once, one node run: "code128" of
// the bytes (FNC1 as byte 134) or "gs1-128" of bracketed element strings;
// an empty string where bwip-js refuses the data.
std::vector<std::string> bwipModules(const std::vector<std::string>& texts, bool gs1) {
    std::string input;
    for (const std::string& text : texts) {
        if (gs1) {
            input += "gs1-128 " + text;
        } else {
            input += "code128 ";
            for (unsigned char b : text) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02X", b);
                input += hex;
            }
        }
        input += "\n";
    }
    ToolRun run = runProgram({"node", std::string(KVRA2_NODE_REFEREES) + "/bwip_modules.cjs"}, {}, {}, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> modules = linesOf(run.out);
    EXPECT_EQ(modules.size(), texts.size()) << run.err;
    modules.resize(texts.size());
    for (std::string& m : modules) {
        if (m == "-") m.clear();
    }
    return modules;
}

DecodedSymbol readBack(const std::string& modules) { return decodeWithZXing(imageFromModules(modules)); }

// Every case's symbols: ours and each peer's, with what a scanner must
// read from them.
struct Comparison {
    std::string name;  // the data as the test gives it
    std::string ours;
    ScannerView expected;  // of our symbol
    std::string zint;
    std::string bwip;
    std::string rules;
};

// Ours reads back as the data; a peer's symbol that reads back the same
// is a length to meet. Returns how many peer symbols were compared.
int expectNoPeerShorter(const Comparison& c) {
    const DecodedSymbol ours = readBack(c.ours);
    EXPECT_TRUE(ours.found && ours.bytes == c.expected.bytes) << c.name;
    if (!c.rules.empty()) {
        EXPECT_LE(c.ours.size(), c.rules.size()) << "longer than the rules': " << c.name;
    }
    int compared = 0;
    for (const auto& [peer, modules] : {std::pair{"zint", &c.zint}, std::pair{"bwip-js", &c.bwip}}) {
        if (modules->empty()) continue;
        // Only a peer symbol that is shorter needs reading, to see whether it
        // holds the data at all (zint 2.11 ends an FNC4 latch with a code
        // switch, which ZXing reads as other bytes).
        if (modules->size() < c.ours.size()) {
            const DecodedSymbol theirs = readBack(*modules);
            if (!theirs.found || theirs.bytes != c.expected.bytes) continue;
            ADD_FAILURE() << "longer than " << peer << "'s (" << c.ours.size() << " modules, " << modules->size()
                          << "): " << c.name;
        }
        ++compared;
    }
    return compared;
}

Comparison plainComparison(const std::string& text, const std::string& bwip) {
    Comparison c{testing::PrintToString(text), shortestModules(text), {}, zintPlain(text), bwip, ruleModules(text)};
    c.expected = scannerView(text, c.ours);
    return c;
}

Comparison gs1Comparison(const std::string& label, const std::string& bwip) {
    const Gs1Symbol ours = gs1LabelSymbol(label);
    Comparison c{label, ours.modules, gs1ScannerView(ours.prepared, ours.modules), zintGs1(label), bwip, {}};
    c.rules = gs1LabelSymbol(label, false).modules;
    EXPECT_EQ(readBack(c.ours).symbologyIdentifier, "]C1") << label;
    return c;
}

// Each text beside both peers; returns how many peer symbols were compared.
int compareWithPeers(const std::vector<std::string>& texts, bool gs1) {
    const std::vector<std::string> bwip = bwipModules(texts, gs1);
    int compared = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        compared += expectNoPeerShorter(gs1 ? gs1Comparison(texts[i], bwip[i]) : plainComparison(texts[i], bwip[i]));
    }
    return compared;
}

int comparePlainTexts(const std::vector<std::string>& texts) { return compareWithPeers(texts, false); }

int compareGs1Labels(const std::vector<std::string>& labels) { return compareWithPeers(labels, true); }

int pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Runs of one byte class, so that digit runs, shifts, FNC4 and its latch
// all come up; function bytes are left out, as zint has no input for them.
std::string randomText(std::mt19937& rng, int longest = 60) {
    const int length = pick(rng, 1, longest);
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        const int byteClass = pick(rng, 0, 5);
        const int run = pick(rng, 1, 9);
        for (int i = 0; i < run && static_cast<int>(text.size()) < length; ++i) {
            int b = 0;
            switch (byteClass) {
            case 0: b = pick(rng, '0', '9'); break;
            case 1: b = pick(rng, 32, 95); break;
            case 2: b = pick(rng, 96, 127); break;
            case 3: b = pick(rng, 1, 31); break;
            case 4: b = pick(rng, 160, 255); break;
            default: b = pick(rng, '0', '9') + (pick(rng, 0, 1) != 0 ? 128 : 0); break;
            }
            if (b == 128 || b == 129 || b == 134) b = 'x';
            text += static_cast<char>(b);
        }
    }
    return text;
}

std::vector<std::string> randomTexts(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::vector<std::string> texts;
    for (int n = 0; n < count; ++n) texts.push_back(randomText(rng));
    return texts;
}

// A value of digit and letter runs from GS1's 82 characters, brackets
// left out, so that code C may begin and end anywhere in it.
std::string randomGs1Value(std::mt19937& rng, int shortest, int longest, bool digitsOnly) {
    static const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-./:;<=>?_!%&*+,'\"";
    const int length = pick(rng, shortest, longest);
    std::string value;
    while (static_cast<int>(value.size()) < length) {
        const bool digits = digitsOnly || pick(rng, 0, 1) == 0;
        for (int run = pick(rng, 1, 7); run > 0 && static_cast<int>(value.size()) < length; --run) {
            value += digits ? static_cast<char>(pick(rng, '0', '9'))
                            : kLetters[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(kLetters.size()) - 1))];
        }
    }
    return value;
}

std::string withCheckDigit(const std::string& digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int weight = (digits.size() - i) % 2 == 1 ? 3 : 1;
        sum += (digits[i] - '0') * weight;
    }
    return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// One to four element strings, each AI once, of fixed and variable length.
std::string randomGs1Label(std::mt19937& rng) {
    std::vector<std::string> elements = {
        "(01)" + withCheckDigit(randomGs1Value(rng, 13, 13, true)),
        "(10)" + randomGs1Value(rng, 1, 20, false),
        "(21)" + randomGs1Value(rng, 1, 20, false),
        "(30)" + randomGs1Value(rng, 1, 8, true),
        "(17)26" + std::string{static_cast<char>('0' + pick(rng, 0, 1)), static_cast<char>('1' + pick(rng, 0, 1))} +
            "1" + static_cast<char>('0' + pick(rng, 0, 9)),
        "(3103)" + randomGs1Value(rng, 6, 6, true),
        "(400)" + randomGs1Value(rng, 1, 30, false),
        "(37)" + randomGs1Value(rng, 1, 8, true),
    };
    std::shuffle(elements.begin(), elements.end(), rng);
    std::string label;
    for (int i = pick(rng, 1, 4); i > 0; --i) {
        if (label.size() + elements[static_cast<std::size_t>(i)].size() > 56) continue;
        label += elements[static_cast<std::size_t>(i)];
    }
    return label.empty() ? elements[0] : label;
}

TEST(ShortestCodeSets, RandomTextsAreNeverLongerThanAPeers) {
    const std::vector<std::string> texts = randomTexts(20261225, 3000);
    // Each text meets both peers, but bwip-js refuses some lengths zint takes.
    EXPECT_GT(comparePlainTexts(texts), 5000);
}

// Lengths alone against zint, for many more texts; zint's symbol is read
// only where it is the shorter.
TEST(ShortestCodeSets, AHundredThousandRandomTextsAreNeverLongerThanZints) {
    std::mt19937 rng(100000);
    int longer = 0;
    for (int n = 0; n < 100000; ++n) {
        const std::string text = randomText(rng);
        const std::string ours = shortestModules(text);
        const std::string zint = zintPlain(text);
        if (!zint.empty() && ours.size() > zint.size() && readBack(zint).bytes == scannerView(text, zint).bytes) {
            ADD_FAILURE() << "longer than zint's: " << testing::PrintToString(text);
            if (++longer == 10) return;
        }
    }
}

TEST(ShortestCodeSets, DigitRunsOfEveryLengthAtEveryPosition) {
    std::vector<std::string> texts;
    for (const std::string around : {"AB", "ab", "\x01\x02", "\xE9\xE8", "a\x01"}) {
        for (int digits = 1; digits <= 12; ++digits) {
            for (int before = 0; before <= 3; ++before) {
                std::string text = around.substr(0, static_cast<std::size_t>(before % 3));
                for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + (d * 7 + before) % 10);
                text += around.substr(0, static_cast<std::size_t>((before + 1) % 3));
                texts.push_back(text);
            }
        }
    }
    comparePlainTexts(texts);
}

TEST(ShortestCodeSets, TrickyTexts) {
    comparePlainTexts({
        "74",
        "7",
        "123",
        "1234",
        "12345",
        "SN00001",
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
        // FNC1 typed as data (byte 134), which bwip-js takes as ^FNC1
        "\x86"
        "0109501101530003"
        "10AB12345",
        "\x86"
        "0109501101530003"
        "10LOT42ABC\x86"
        "21SER9876543\x86"
        "3012",
        "AB\x86"
        "1234",
        "1234\x86"
        "5678",
    });
}

// Element strings where code C may carry across an FNC1, and where it may not.
TEST(ShortestCodeSets, TrickyGs1LabelsAreNeverLongerThanAPeers) {
    const std::vector<std::string> labels = {
        "(01)09501101530003(10)LOT42ABC(21)SER9876543(30)12",
        "(01)09501101530003(10)AB12345",
        "(01)09501101530003(10)LOT42(17)261231",
        "(00)095011015300000003",
        "(10)A1(21)1234567",
        "(3103)000123",
        "(10)1234(21)5678",
        "(10)123(21)45678",
        "(10)12345(30)12",
        "(21)A(10)B(30)1",
        "(400)12a34b56(10)7(30)89",
        "(10)ABC1(21)2DEF",
        "(30)1234567(37)1234567",
    };
    EXPECT_GE(compareGs1Labels(labels), static_cast<int>(labels.size()));
}

TEST(ShortestCodeSets, RandomGs1LabelsAreNeverLongerThanAPeers) {
    std::mt19937 rng(20270104);
    std::vector<std::string> labels;
    for (int n = 0; n < 1500; ++n) labels.push_back(randomGs1Label(rng));
    EXPECT_GT(compareGs1Labels(labels), 2000);
}

// One label per AI GS1 defines, with the AIs it needs.
TEST(ShortestCodeSets, EveryAisSampleIsNeverLongerThanAPeers) {
    std::vector<std::string> labels;
    for (int i = 0; i < kGs1ValidSampleCount; ++i) labels.emplace_back(kGs1ValidSamples[i].label);
    EXPECT_GT(compareGs1Labels(labels), kGs1ValidSampleCount);
}

// The label's way and the encoder's agree, the rules' way too.
TEST(ShortestCodeSets, Gs1LabelsTakeTheRequestsCodeSetChoice) {
    struct Case {
        const char* label;
        std::size_t shortest;
        std::size_t rules;
    };
    const Case cases[] = {
        {"(01)09501101530003(10)AB12345", 222, 233},
        {"(01)09501101530003(10)LOT42ABC(21)SER9876543(30)12", 398, 431},
        {"(00)095011015300000003", 156, 156},
    };
    for (const Case& c : cases) {
        const Gs1Symbol shortest = gs1LabelSymbol(c.label);
        EXPECT_EQ(shortest.modules.size(), c.shortest) << c.label;
        EXPECT_EQ(shortest.modules, shortestModules(shortest.prepared, true)) << c.label;
        const Gs1Symbol rules = gs1LabelSymbol(c.label, false);
        EXPECT_EQ(rules.modules.size(), c.rules) << c.label;
        EXPECT_EQ(rules.modules, ruleModules(rules.prepared, true)) << c.label;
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
        DecodedSymbol decoded = readBack(ours);
        ASSERT_TRUE(decoded.found) << testing::PrintToString(text);
        EXPECT_EQ(decoded.bytes, scannerView(text, ours).bytes) << testing::PrintToString(text);
    }
}

// Of equally short symbols, the one with the fewest SHIFTs, then the one
// that writes code set A least: A only for the bytes B cannot write, where
// a switch or SHIFT would cost more.
TEST(ShortestCodeSets, CodeSetAAndShiftOnlyWhereBWouldBeLonger) {
    constexpr int kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kStartA = 103, kStartB = 104;
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"SN00001", {kStartB, 51, 46, 16, kCodeC, 0, 1}},
        {"AB0", {kStartB, 33, 34, 16}},
        {"AB\001cd", {kStartA, 33, 34, 65, kCodeB, 67, 68}},
        {"abc\001def", {kStartB, 65, 66, 67, kShift, 65, 68, 69, 70}},
        {"\001\002AB", {kStartA, 65, 66, 33, 34}},
        {"ab\001\002cd", {kStartB, 65, 66, kCodeA, 65, 66, kCodeB, 67, 68}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<int> values = symbolValuesOf(shortestModules(text));
        ASSERT_FALSE(values.empty()) << testing::PrintToString(text);
        values.pop_back();  // the check character
        EXPECT_EQ(values, expected) << testing::PrintToString(text);
    }
}

}  // namespace
