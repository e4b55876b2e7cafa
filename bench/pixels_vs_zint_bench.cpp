// A host's label through the C interface beside libzint's of the same data
// at about the same size (its X dimension the label's module in pixels,
// its bars as tall), the two timed in turns over as many iterations:
//  - pixels: kvra2_symbol_pixels of a made symbol in GREY8 or BILEVEL
//    beside ZBarcode_Encode_and_Buffer, and beside a memset of the caller's
//    buffer (memset_x);
//  - PNG: kvra2_symbol_create and kvra2_write_memory beside
//    ZBarcode_Encode_and_Print to a file on tmpfs (zint 2.11 writes PNG to
//    files alone), on the main thread and on a worker thread.
#include "against_limit.h"

#include <kvra2/api.h>
#include <zint.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kData = "Kvra2 123456";
constexpr float kDpi = 300;

struct HostLabel {
    bool text;
    int layout;  // KVRA2_PIXELS_GREY8 or KVRA2_PIXELS_BILEVEL; 0 for PNG
};

kvra2_request* requestOf(bool text) {
    kvra2_request* request = nullptr;
    kvra2_request_create(&request);
    kvra2_request_set_data(request, kData, std::strlen(kData));
    kvra2_request_set_dpi(request, kDpi);
    kvra2_request_set_text(request, text ? 1 : 0);
    return request;
}

// zint's symbol drawn at the label's module and bar height in pixels.
zint_symbol* zintSymbolLike(const kvra2_description& label, bool text) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_CODE128;
    const double moduleDots = label.module_width_mm * kDpi / 25.4;
    // One zint X dimension is two pixels at scale 1.
    symbol->scale = static_cast<float>(moduleDots / 2);
    symbol->height = static_cast<float>(label.bar_height_mm / label.module_width_mm);
    symbol->show_hrt = text ? 1 : 0;
    return symbol;
}

int zintBuffer(zint_symbol* symbol) {
    return ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(kData),
                                      static_cast<int>(std::strlen(kData)), 0);
}

BenchClock::duration timeZint(const kvra2_description& label, bool text, bool png,
                              benchmark::IterationCount iterations) {
    const std::string file = "/dev/shm/kvra2-bench-zint-" + std::to_string(::getpid()) + ".png";
    BenchClock::duration elapsed{};
    for (benchmark::IterationCount i = 0; i < iterations; ++i) {
        zint_symbol* symbol = zintSymbolLike(label, text);
        std::snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
        const BenchClock::time_point start = BenchClock::now();
        benchmark::DoNotOptimize(png ? ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(kData),
                                                                 static_cast<int>(std::strlen(kData)), 0)
                                     : zintBuffer(symbol));
        elapsed += BenchClock::now() - start;
        ZBarcode_Delete(symbol);
    }
    std::remove(file.c_str());
    return elapsed;
}

BenchClock::duration timeMemset(std::vector<unsigned char>& buffer, benchmark::IterationCount iterations) {
    const BenchClock::time_point start = BenchClock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i) {
        std::memset(buffer.data(), static_cast<int>(i), buffer.size());
        benchmark::ClobberMemory();
    }
    return BenchClock::now() - start;
}

void pixelsVsZint(benchmark::State& state, HostLabel host, double goalRatio) {
    kvra2_request* request = requestOf(host.text);
    kvra2_symbol* symbol = nullptr;
    if (kvra2_symbol_create(request, &symbol, nullptr) != KVRA2_OK) {
        state.SkipWithError("no symbol");
        kvra2_request_destroy(request);
        return;
    }
    kvra2_description label{};
    kvra2_symbol_describe(symbol, &label);
    const auto width = static_cast<std::size_t>(label.width_px);
    const std::size_t stride = host.layout == KVRA2_PIXELS_GREY8 ? width : (width + 7) / 8;
    std::vector<unsigned char> buffer(stride * static_cast<std::size_t>(label.height_px));
    const BenchClock::time_point start = BenchClock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            kvra2_symbol_pixels(symbol, host.layout, buffer.data(), stride, buffer.size(), nullptr));
        benchmark::ClobberMemory();
    }
    const BenchClock::duration ours = BenchClock::now() - start;
    const BenchClock::duration zint = timeZint(label, host.text, false, state.iterations());
    const BenchClock::duration memset = timeMemset(buffer, state.iterations());
    state.counters["memset_x"] = std::chrono::duration<double>(ours) / std::chrono::duration<double>(memset);
    state.SetLabel("zint");
    reportAgainstTimedLimit(state, ours, zint, goalRatio);
    kvra2_symbol_destroy(symbol);
    kvra2_request_destroy(request);
}

// One PNG label to memory, from the request.
void pngLabel(const kvra2_request* request) {
    kvra2_symbol* symbol = nullptr;
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
    if (kvra2_symbol_create(request, &symbol, nullptr) == KVRA2_OK) {
        kvra2_write_memory(symbol, KVRA2_FORMAT_PNG, &bytes, &length, nullptr);
    }
    benchmark::DoNotOptimize(bytes);
    kvra2_free(bytes);
    kvra2_symbol_destroy(symbol);
}

// The label and zint's, both timed on the thread that runs them.
void pngVsZintOn(benchmark::State& state, bool text, bool worker, double goalRatio) {
    kvra2_request* request = requestOf(text);
    kvra2_symbol* symbol = nullptr;
    kvra2_description label{};
    if (kvra2_symbol_create(request, &symbol, nullptr) == KVRA2_OK) kvra2_symbol_describe(symbol, &label);
    kvra2_symbol_destroy(symbol);
    BenchClock::duration ours{};
    BenchClock::duration zint{};
    auto run = [&] {
        const BenchClock::time_point start = BenchClock::now();
        for (auto _ : state) pngLabel(request);
        ours = BenchClock::now() - start;
        zint = timeZint(label, text, true, state.iterations());
    };
    if (worker) {
        std::thread thread(run);
        thread.join();
    } else {
        run();
    }
    state.SetLabel("zint");
    reportAgainstTimedLimit(state, ours, zint, goalRatio);
    kvra2_request_destroy(request);
}

BENCHMARK_CAPTURE(pixelsVsZint, grey8Text, HostLabel{true, KVRA2_PIXELS_GREY8}, 1.0);
BENCHMARK_CAPTURE(pixelsVsZint, grey8NoText, HostLabel{false, KVRA2_PIXELS_GREY8}, 1.0);
BENCHMARK_CAPTURE(pixelsVsZint, bilevelText, HostLabel{true, KVRA2_PIXELS_BILEVEL}, 1.0);
BENCHMARK_CAPTURE(pixelsVsZint, bilevelNoText, HostLabel{false, KVRA2_PIXELS_BILEVEL}, 1.0);
BENCHMARK_CAPTURE(pngVsZintOn, textMainThread, true, false, 0.5);
BENCHMARK_CAPTURE(pngVsZintOn, noTextMainThread, false, false, 0.5);
BENCHMARK_CAPTURE(pngVsZintOn, textWorkerThread, true, true, 0.5);
BENCHMARK_CAPTURE(pngVsZintOn, noTextWorkerThread, false, true, 0.5);

}  // namespace
