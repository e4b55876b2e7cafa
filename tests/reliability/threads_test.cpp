// KVRA2bitpattern_code128 shares no mutable state: eight threads encoding
// at once get what one thread gets. Run under ThreadSanitizer as well.
#include "kvra2.h"
#include "run_together.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRoundsPerThread = 50;

// Texts of every kind the plain path meets: digit runs, control and
// lowercase runs, escapes, FNC1, extended bytes, and lengths at the bound.
std::vector<std::string> sampleTexts() {
    std::vector<std::string> texts = {
        "Code 128",
        "1234567890",
        "A12345",
        "ab~013~010cd",
        "~999011234",
        "x~999~029y",
        "\x01\x02"
        "abc"
        "\x86"
        "DEF",
        "\xE4\xF6\xFC"
        "123",
        std::string(100, '7'),
        std::string(101, 'z'),
        "~000~128",
        "",
    };
    std::mt19937 rng(8);
    const char* pieces[] = {"12345", "ab", "CD", "~013", "~999", "\x8A", "\x01", "x", "~126", "0"};
    for (int n = 0; n < 200; ++n) {
        std::string text;
        int count = std::uniform_int_distribution<int>(1, 20)(rng);
        for (int i = 0; i < count; ++i) text += pieces[std::uniform_int_distribution<int>(0, 9)(rng)];
        texts.push_back(text);
    }
    return texts;
}

// The module string, or "null"; the text is copied since the export takes
// a writable pointer.
std::string patternOf(std::string text) {
    char* modules = KVRA2bitpattern_code128(text.data());
    if (modules == nullptr) return "null";
    std::string result = modules;
    std::free(modules);
    return result;
}

TEST(Threads, EightThreadsEncodeAsOneDoes) {
    const std::vector<std::string> texts = sampleTexts();
    std::vector<std::string> expected;
    for (const std::string& text : texts) expected.push_back(patternOf(text));

    std::vector<int> mismatches(kThreads, 0);
    runTogether(kThreads, [&](int t) {
        for (int round = 0; round < kRoundsPerThread; ++round) {
            for (size_t k = 0; k < texts.size(); ++k) {
                size_t i = (k + static_cast<size_t>(t) * 31) % texts.size();  // each thread its own order
                if (patternOf(texts[i]) != expected[i]) ++mismatches[t];
            }
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
