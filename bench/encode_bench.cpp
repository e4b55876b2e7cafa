// The encoding chain, KVRA2bitpattern_code128, beside a malloc and memset
// of its module buffer.
#include "against_limit.h"
#include "kvra2.h"

#include <cstdlib>
#include <string>

namespace {

// Every symbol's module string is written into a buffer of this size.
constexpr std::size_t kModuleBufferBytes = 4447;

void encodeText(benchmark::State& state, std::string text, double goalRatio) {
    BenchClock::time_point start = BenchClock::now();
    for (auto _ : state) {
        char* modules = KVRA2bitpattern_code128(text.data());
        benchmark::DoNotOptimize(modules);
        std::free(modules);
    }
    reportAgainstLimit(state, BenchClock::now() - start, kModuleBufferBytes, goalRatio);
}

// 99 bytes: words, digit runs, control characters through escapes.
const std::string kMixed99 =
    "Ship to: ACME Corp~013~010Order 1234567890 ref abc-def~029lot 42 / 2026-12-22 qty 000123 end, thanks";

BENCHMARK_CAPTURE(encodeText, shortText, std::string("Code 128"), 4.0);
BENCHMARK_CAPTURE(encodeText, mixed99, kMixed99, 0.0);
std::string digits100() {
    std::string digits;
    while (digits.size() < 100) digits += "0123456789";
    return digits;
}

BENCHMARK_CAPTURE(encodeText, digits100, digits100(), 0.0);

}  // namespace
