// The encoding chain on typical label texts.
#include "kvra2.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void encodeText(benchmark::State& state, std::string text) {
    for (auto _ : state) {
        char* modules = KVRA2bitpattern_code128(text.data());
        benchmark::DoNotOptimize(modules);
        std::free(modules);
    }
}

BENCHMARK_CAPTURE(encodeText, shortText, std::string("Code 128"));
BENCHMARK_CAPTURE(encodeText, digits, std::string("00123456789012345675"));
BENCHMARK_CAPTURE(encodeText, mixed100, std::string(
    "Ship to: ACME Corp~013~010Order 1234567890 ref abc-def~999lot 42 / 2026-12-22 qty 000123 "
    "end"));

}  // namespace
