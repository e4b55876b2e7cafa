// KVRA2bitpattern_code128 beside zint's ZBarcode_Encode of the same text as
// Code 128, zint timed right after us over as many iterations. Our call
// includes the module string's allocation and the host's free; zint's
// symbols are made, cleared and deleted outside the clock, so that its time
// is ZBarcode_Encode's alone.
#include "against_limit.h"
#include "kvra2.h"

#include <zint.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSymbolsPerBatch = 256;

zint_symbol* code128Symbol() {
    zint_symbol* symbol = ZBarcode_Create();
    if (symbol != nullptr) symbol->symbology = BARCODE_CODE128;
    return symbol;
}

int zintEncode(zint_symbol* symbol, const std::string& text) {
    return ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

bool zintAccepts(const std::string& text) {
    zint_symbol* symbol = code128Symbol();
    bool accepted = symbol != nullptr && zintEncode(symbol, text) < ZINT_ERROR;
    ZBarcode_Delete(symbol);
    return accepted;
}

// Encodes into a batch of symbols, cleared outside the clock between
// rounds, timing the encoding only.
BenchClock::duration timeZint(const std::string& text, benchmark::IterationCount iterations) {
    zint_symbol* symbols[kSymbolsPerBatch];
    for (zint_symbol*& symbol : symbols) symbol = code128Symbol();
    BenchClock::duration elapsed{};
    for (benchmark::IterationCount done = 0; done < iterations;) {
        int batch = static_cast<int>(std::min<benchmark::IterationCount>(kSymbolsPerBatch, iterations - done));
        for (int i = 0; i < batch; ++i) ZBarcode_Clear(symbols[i]);
        BenchClock::time_point start = BenchClock::now();
        for (int i = 0; i < batch; ++i) benchmark::DoNotOptimize(zintEncode(symbols[i], text));
        elapsed += BenchClock::now() - start;
        done += batch;
    }
    for (zint_symbol* symbol : symbols) ZBarcode_Delete(symbol);
    return elapsed;
}

void encodeVsZint(benchmark::State& state, std::string text, double goalRatio) {
    if (!zintAccepts(text)) {
        state.SkipWithError("zint refuses the text");
        return;
    }
    BenchClock::time_point start = BenchClock::now();
    for (auto _ : state) {
        char* modules = KVRA2bitpattern_code128(text.data());
        benchmark::DoNotOptimize(modules);
        std::free(modules);
    }
    BenchClock::duration ours = BenchClock::now() - start;
    state.SetLabel("zint");
    reportAgainstTimedLimit(state, ours, timeZint(text, state.iterations()), goalRatio);
}

BENCHMARK_CAPTURE(encodeVsZint, shortText, std::string("Code 128"), 0.35);
BENCHMARK_CAPTURE(encodeVsZint, digits20, std::string("01234567890123456789"), 0.0);
BENCHMARK_CAPTURE(encodeVsZint, words40, std::string("Ship to ACME Corp, order 4711, lot 42-B"), 0.0);

}  // namespace
