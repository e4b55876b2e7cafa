// Rendering the default symbol, beside the cost of clearing a bitmap of
// the same size once: the floor that any renderer pays.
#include "kvra2.h"

#include <benchmark/benchmark.h>
#include <gdiplus.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void renderDefaultSymbol(benchmark::State& state, float dpi, bool humanReadable) {
    KVRA2resetToDefaults();
    KVRA2setHumanReadable(humanReadable);
    for (auto _ : state) {
        Gdiplus::Bitmap* bitmap = KVRA2createCode(dpi);
        benchmark::DoNotOptimize(bitmap);
        delete bitmap;
    }
    KVRA2resetToDefaults();
}

// 844 × 463 and 1688 × 926 pixels: the default symbol at 300 and 600 dpi.
void clearSameBitmap(benchmark::State& state) {
    std::vector<unsigned char> pixels(static_cast<size_t>(state.range(0)) * state.range(1) * 4);
    for (auto _ : state) {
        std::memset(pixels.data(), 0xFF, pixels.size());
        benchmark::ClobberMemory();
    }
}

// The same with fresh memory each time, as every render gets.
void allocateAndClearSameBitmap(benchmark::State& state) {
    size_t bytes = static_cast<size_t>(state.range(0)) * state.range(1) * 4;
    for (auto _ : state) {
        void* pixels = std::malloc(bytes);
        std::memset(pixels, 0xFF, bytes);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

BENCHMARK_CAPTURE(renderDefaultSymbol, bars300dpi, 300.0f, false);
BENCHMARK_CAPTURE(renderDefaultSymbol, withText300dpi, 300.0f, true);
BENCHMARK_CAPTURE(renderDefaultSymbol, withText203dpi, 203.0f, true);
BENCHMARK_CAPTURE(renderDefaultSymbol, withText600dpi, 600.0f, true);
BENCHMARK(clearSameBitmap)->Args({844, 463})->Args({1688, 926});
BENCHMARK(allocateAndClearSameBitmap)->Args({844, 463})->Args({1688, 926});

}  // namespace
