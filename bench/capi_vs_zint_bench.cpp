// The C API as a host calls it, beside libzint in the same process and
// run: a label from its request to a PNG in memory (on the main thread and
// on a worker thread, with text and without), and from its request to
// GREY8 and BILEVEL pixels. libzint 2.11 writes PNG only to a file, so its
// PNG goes to a file on tmpfs (memory, no disk); its pixels are
// ZBarcode_Encode_and_Buffer's bitmap. Both draw the same symbol at the
// same size: X of 6 dots at 300 dpi, bars 49 X high, quiet zones on. The
// labels run in blocks, kvra2's and libzint's in turns on the same thread,
// each block timed on that thread.
#include "against_limit.h"

#include <kvra2/api.h>

#include <zint.h>

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kLabelData = "SN00001234";
constexpr int kBlock = 64;
constexpr int kBlocks = 24;
constexpr float kDpi = 300;

// Runs blocks on one thread of its own, which lives as long as the
// benchmark, as a host's worker would.
class Worker {
public:
    Worker() : thread_([this] { serve(); }) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    template <typename Job>
    auto run(Job job) {
        std::packaged_task<decltype(job())()> task(std::move(job));
        auto result = task.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = [&task] { task(); };
        }
        wake_.notify_all();
        return result.get();
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || job_; });
            if (job_) {
                std::function<void()> job = std::move(job_);
                job_ = nullptr;
                lock.unlock();
                job();
                lock.lock();
            } else if (stop_) {
                return;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;
    bool stop_ = false;
    std::thread thread_;
};

kvra2_request* labelRequest(bool text) {
    kvra2_request* request = nullptr;
    if (kvra2_request_create(&request) != KVRA2_OK) return nullptr;
    kvra2_request_set_data(request, kLabelData, std::strlen(kLabelData));
    kvra2_request_set_text(request, text ? 1 : 0);
    kvra2_request_set_dpi(request, kDpi);
    return request;
}

zint_symbol* zintSymbol(bool text) {
    zint_symbol* symbol = ZBarcode_Create();
    if (symbol == nullptr) return nullptr;
    symbol->symbology = BARCODE_CODE128;
    symbol->scale = 3;
    symbol->height = 49;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->show_hrt = text ? 1 : 0;
    return symbol;
}

int zintEncode(zint_symbol* symbol, bool toFile) {
    const auto* data = reinterpret_cast<const unsigned char*>(kLabelData);
    const int length = static_cast<int>(std::strlen(kLabelData));
    return toFile ? ZBarcode_Encode_and_Print(symbol, data, length, 0)
                  : ZBarcode_Encode_and_Buffer(symbol, data, length, 0);
}

// What a block of labels took on the thread that drew them.
struct BlockTimes {
    BenchClock::duration ours{};
    BenchClock::duration theirs{};
    bool failed = false;
};

// A label from the request to what output asks of the symbol (true when
// it succeeded).
template <typename Output>
bool ourLabel(const kvra2_request* request, Output output) {
    kvra2_symbol* symbol = nullptr;
    if (kvra2_symbol_create(request, &symbol, nullptr) != KVRA2_OK) return false;
    const bool done = output(symbol);
    kvra2_symbol_destroy(symbol);
    return done;
}

template <typename Output>
BlockTimes timeBlock(const kvra2_request* request, bool text, bool zintToFile, Output output) {
    BlockTimes times;
    const std::string file = "/dev/shm/kvra2-bench-" + std::to_string(getpid()) + ".png";
    BenchClock::time_point start = BenchClock::now();
    for (int i = 0; i < kBlock; ++i) times.failed |= !ourLabel(request, output);
    times.ours = BenchClock::now() - start;
    std::vector<zint_symbol*> symbols(kBlock);
    for (zint_symbol*& symbol : symbols) {
        symbol = zintSymbol(text);
        if (symbol == nullptr) return BlockTimes{{}, {}, true};
        std::snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
    }
    start = BenchClock::now();
    for (zint_symbol* symbol : symbols) times.failed |= zintEncode(symbol, zintToFile) >= ZINT_ERROR;
    times.theirs = BenchClock::now() - start;
    for (zint_symbol* symbol : symbols) ZBarcode_Delete(symbol);
    std::remove(file.c_str());
    return times;
}

template <typename Output>
void labelsVsZint(benchmark::State& state, bool text, bool onWorker, bool zintToFile, double goal, Output output) {
    kvra2_request* request = labelRequest(text);
    BenchClock::duration ours{}, theirs{};
    Worker worker;
    for (auto _ : state) {
        auto block = [&] { return timeBlock(request, text, zintToFile, output); };
        const BlockTimes times = onWorker ? worker.run(block) : block();
        if (times.failed) {
            state.SkipWithError("a label failed");
            break;
        }
        ours += times.ours;
        theirs += times.theirs;
        state.SetIterationTime(std::chrono::duration<double>(times.ours).count() / kBlock);
    }
    kvra2_request_destroy(request);
    state.SetLabel(zintToFile ? "libzint PNG on tmpfs" : "libzint buffer");
    reportAgainstTimedLimit(state, ours, theirs, goal);
    state.counters["limit_ns"] = state.counters["limit_ns"] / kBlock;  // a label's, as the time is
}

bool pngToMemory(kvra2_symbol* symbol) {
    unsigned char* bytes = nullptr;
    size_t length = 0;
    const bool written = kvra2_write_memory(symbol, KVRA2_FORMAT_PNG, &bytes, &length, nullptr) == KVRA2_OK;
    benchmark::DoNotOptimize(bytes);
    kvra2_free(bytes);
    return written;
}

// Releases what the thread keeps after each label, as if it kept nothing.
bool pngToMemoryKeepingNothing(kvra2_symbol* symbol) {
    const bool written = pngToMemory(symbol);
    kvra2_release_thread_memory();
    return written;
}

// Arguments: with text (1) or not (0), on a worker thread (1) or the main
// one (0), with the memory the thread keeps between labels (1) or without.
void pngToMemoryVsZint(benchmark::State& state) {
    const bool text = state.range(0) == 1;
    const bool worker = state.range(1) == 1;
    if (state.range(2) == 1) {
        labelsVsZint(state, text, worker, true, 0.5, pngToMemory);
    } else {
        labelsVsZint(state, text, worker, true, 0, pngToMemoryKeepingNothing);
    }
}

void pngCases(benchmark::internal::Benchmark* benchmark) {
    for (int text : {1, 0}) {
        for (int worker : {0, 1}) benchmark->Args({text, worker, 1});
    }
    for (int worker : {0, 1}) benchmark->Args({1, worker, 0});
}

// Argument: the layout, KVRA2_PIXELS_GREY8 or _BILEVEL.
void pixelsVsZint(benchmark::State& state) {
    const int layout = static_cast<int>(state.range(0));
    std::vector<unsigned char> buffer;
    labelsVsZint(state, true, false, false, 1.0, [&](kvra2_symbol* symbol) {
        kvra2_description description{};
        if (kvra2_symbol_describe(symbol, &description) != KVRA2_OK) return false;
        const std::size_t stride = layout == KVRA2_PIXELS_GREY8 ? description.width_px : (description.width_px + 7) / 8;
        buffer.resize(stride * description.height_px);
        return kvra2_symbol_pixels(symbol, layout, buffer.data(), stride, buffer.size(), nullptr) == KVRA2_OK;
    });
}

}  // namespace

BENCHMARK(pngToMemoryVsZint)
    ->Name("CApi/PngToMemoryVsZint")
    ->ArgNames({"text", "worker", "kept"})
    ->Apply(pngCases)
    ->Iterations(kBlocks)
    ->UseManualTime();
BENCHMARK(pixelsVsZint)
    ->Name("CApi/PixelsVsZintBuffer")
    ->ArgName("layout")  // 2 GREY8, 1 BILEVEL
    ->Arg(KVRA2_PIXELS_GREY8)
    ->Arg(KVRA2_PIXELS_BILEVEL)
    ->Iterations(kBlocks)
    ->UseManualTime();
