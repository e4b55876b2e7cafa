// The module strings of many generated texts, pinned by a checksum per kind
// of text that was recorded from the encoder as it stood before its buffers
// moved to the stack: any change in any one module string of a kind shows.
// The texts come from a fixed generator of our own, so that the table holds
// on every standard library.
#include "symbol_values.h"

#include "core/module_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

using namespace kvra2;

namespace {

// splitmix64: small, fast and the same everywhere.
class TextGenerator {
public:
    explicit TextGenerator(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }

private:
    std::uint64_t state_;
};

// FNV-1a over every module string in turn; a null result counts as "-".
class PatternChecksum {
public:
    void add(const char* modules) {
        const char* text = modules != nullptr ? modules : "-";
        for (const char* p = text; *p != '\0'; ++p) mix(static_cast<unsigned char>(*p));
        mix('|');
    }
    void add(const std::string& modules) {
        if (!modules.empty()) ++patterns_;
        add(modules.empty() ? nullptr : modules.c_str());
    }
    std::uint64_t value() const { return hash_; }
    int patterns() const { return patterns_; }

private:
    void mix(unsigned char byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001B3ULL;
    }
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
    int patterns_ = 0;
};

std::string textOf(TextGenerator& g, int minLength, int maxLength, const std::function<char(TextGenerator&)>& byte) {
    std::string text;
    int length = g.between(minLength, maxLength);
    for (int i = 0; i < length; ++i) text += byte(g);
    return text;
}

char anyByteOf(TextGenerator& g, const std::string& alphabet) {
    return alphabet[static_cast<std::size_t>(g.below(static_cast<int>(alphabet.size())))];
}

const std::string kDigits = "0123456789";
const std::string kCodeSetMix = "0123456789AZaz\x01\x1f\x7f `~";

// Printable ASCII: code set B with digit runs by chance.
char printableByte(TextGenerator& g) { return static_cast<char>(g.between(32, 126)); }
// Mostly digits, so that code set C comes and goes.
char mostlyDigitByte(TextGenerator& g) { return g.below(8) != 0 ? anyByteOf(g, kDigits) : anyByteOf(g, kCodeSetMix); }
// Control characters, lowercase and capitals: shifts and switches between A and B.
char sevenBitByte(TextGenerator& g) { return static_cast<char>(g.between(1, 127)); }
// Every byte but NUL: FNC4, the function bytes and FNC1.
char anyByte(TextGenerator& g) { return static_cast<char>(g.between(1, 255)); }

// Host texts with escapes, valid and not, some far over the encoder's length.
std::string escapedText(TextGenerator& g) {
    static const char* const pieces[] = {"~013", "~999", "~127", "~000", "~128", "~ 65", "~+12", "~-01", "~",
                                         "~~",   "~12",  "Ab",   "1234", "xyz",  "\x80", "~0",   " "};
    std::string text;
    int count = g.between(1, g.below(4) == 0 ? 60 : 25);
    for (int i = 0; i < count; ++i) text += pieces[g.below(static_cast<int>(sizeof pieces / sizeof pieces[0]))];
    return text;
}

// Bracketed data, well-formed and not: fixed and variable-length
// identifiers, unknown ones, stray and long brackets.
std::string bracketedText(TextGenerator& g) {
    static const char* const pieces[] = {"(01)", "(10)", "(21)", "(3103)",        "(99)",  "(8200)", "(00)", "(12345)",
                                         "(",    ")",    "()",   "0950110153000", "LOT42", "abc",    "42",   "~013"};
    std::string text;
    int count = g.between(1, g.below(10) == 0 ? 40 : 12);
    for (int i = 0; i < count; ++i) text += pieces[g.below(static_cast<int>(sizeof pieces / sizeof pieces[0]))];
    return text;
}

struct RecordedKind {
    const char* name;
    std::function<std::string(TextGenerator&)> text;
    enum class Path { Encoder, Gs1Encoder, PlainText, Gs1Data } path;
    std::uint64_t seed;
    std::uint64_t checksum;
    int patterns;  // how many of the texts give one
};

void PrintTo(const RecordedKind& kind, std::ostream* os) { *os << kind.name; }

std::string encodeThroughPath(RecordedKind::Path path, const std::string& text) {
    using Path = RecordedKind::Path;
    if (path == Path::Encoder) return encodePrepared(text, false);
    if (path == Path::Gs1Encoder) return encodePrepared(text, true);
    char* modules = path == Path::PlainText ? patternFromText(text.c_str()) : patternFromGs1Data(text.c_str());
    std::string result = modules != nullptr ? modules : "";
    std::free(modules);
    return result;
}

constexpr int kTextsPerKind = 4000;

using Path = RecordedKind::Path;
const RecordedKind kKinds[] = {
    {"Printable", [](TextGenerator& g) { return textOf(g, 1, 104, printableByte); }, Path::Encoder, 1,
     0x96c922251f9d287cULL, 3851},
    {"MostlyDigits", [](TextGenerator& g) { return textOf(g, 1, 104, mostlyDigitByte); }, Path::Encoder, 2,
     0xa7817ab35496f544ULL, 3857},
    {"SevenBit", [](TextGenerator& g) { return textOf(g, 1, 104, sevenBitByte); }, Path::Encoder, 3,
     0xe6911fe88cd4e415ULL, 3856},
    {"AnyByte", [](TextGenerator& g) { return textOf(g, 1, 104, anyByte); }, Path::Encoder, 4, 0xa5b445749f9ae016ULL,
     3827},
    {"AnyByteGs1", [](TextGenerator& g) { return textOf(g, 1, 104, anyByte); }, Path::Gs1Encoder, 5,
     0xab43dcc713e3b807ULL, 3836},
    {"MostlyDigitsGs1", [](TextGenerator& g) { return textOf(g, 1, 104, mostlyDigitByte); }, Path::Gs1Encoder, 6,
     0xa1e3d49b047f54f3ULL, 3840},
    {"EscapedText", escapedText, Path::PlainText, 7, 0xed5b0b5644e76e96ULL, 3955},
    {"PrintableText", [](TextGenerator& g) { return textOf(g, 1, 130, printableByte); }, Path::PlainText, 8,
     0x74089b8d474fbe1dULL, 3208},
    {"BracketedData", bracketedText, Path::Gs1Data, 9, 0x74603b5cde5fff4dULL, 3860},
};

class RecordedPatternsTest : public ::testing::TestWithParam<RecordedKind> {};

TEST_P(RecordedPatternsTest, ModuleStringsAsRecorded) {
    const RecordedKind& kind = GetParam();
    TextGenerator generator(kind.seed);
    PatternChecksum checksum;
    for (int n = 0; n < kTextsPerKind; ++n) checksum.add(encodeThroughPath(kind.path, kind.text(generator)));
    EXPECT_EQ(checksum.patterns(), kind.patterns);
    EXPECT_EQ(checksum.value(), kind.checksum) << std::hex << "0x" << checksum.value();
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordedPatternsTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<RecordedKind>& test) { return test.param.name; });

}  // namespace
