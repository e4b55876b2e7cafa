// One verification of a 300 dpi scan of a logistics label (SSCC, content
// GTIN and count: 0.508 mm modules, 32 mm bars, the text line, a little
// blur and grain as a flatbed gives): finding the symbol, ten scan lines
// through the aperture, grades, GS1 checks and both reports. The goal is
// 50 ms. Beside it, the images that cost a verification most, each timed
// against that label's verification in the same run: the largest image
// taken (2^28 pixels of noise, every search at the decoder's budget), the
// widest, the label stretched 20 times and the label at 100000 dpi (the
// aperture's samples at their budget). Their goal is 2 s, 3 s for the
// largest, whose gigabyte of reflectances alone takes passes of a few
// tenths of a second each to fill, convert and reduce.
#include "against_limit.h"

#include <kvra2/api.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Scan {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

Scan scannedLabel() {
    const std::string data = "(00)106141411234567897(02)09501101530003(37)24";
    kvra2_request* request = nullptr;
    kvra2_request_create(&request);
    kvra2_request_set_gs1(request, 1);
    kvra2_request_set_data(request, data.data(), data.size());
    kvra2_request_set_bar_height(request, 32);
    kvra2_symbol* symbol = nullptr;
    kvra2_symbol_create(request, &symbol, nullptr);
    kvra2_request_destroy(request);
    kvra2_description description{};
    kvra2_symbol_describe(symbol, &description);
    // On a page with a margin around the label, as a scanner's bed.
    const int margin = 150;
    Scan scan;
    scan.width = description.width_px + 2 * margin;
    scan.height = description.height_px + 2 * margin;
    std::vector<unsigned char> label(static_cast<std::size_t>(description.width_px) * description.height_px);
    kvra2_symbol_pixels(symbol, KVRA2_PIXELS_GREY8, label.data(), static_cast<std::size_t>(description.width_px),
                        label.size(), nullptr);
    kvra2_symbol_destroy(symbol);
    scan.pixels.assign(static_cast<std::size_t>(scan.width) * scan.height, 235);
    std::uint32_t noise = 12345;
    for (int y = 0; y < description.height_px; ++y) {
        for (int x = 0; x < description.width_px; ++x) {
            // A three-tap blur across the bars and grain of a few levels.
            const auto at = [&](int column) {
                return label[static_cast<std::size_t>(y) * description.width_px +
                             std::min(std::max(column, 0), description.width_px - 1)];
            };
            noise = noise * 1664525U + 1013904223U;
            const int grain = static_cast<int>(noise >> 29) - 4;
            const int value = (at(x - 1) + 2 * at(x) + at(x + 1)) / 4 * 220 / 255 + 15 + grain;
            scan.pixels[static_cast<std::size_t>(y + margin) * scan.width + x + margin] =
                static_cast<unsigned char>(std::min(std::max(value, 0), 255));
        }
    }
    return scan;
}

void verifyScan(benchmark::State& state) {
    const Scan scan = scannedLabel();
    kvra2_verify_options* options = nullptr;
    kvra2_verify_options_create(&options);
    kvra2_verify_options_set_dpi(options, 300);
    double grade = 0;
    {
        kvra2_verification* first = nullptr;
        kvra2_verify_grey(scan.pixels.data(), scan.width, scan.height, static_cast<std::size_t>(scan.width), options,
                          &first);
        const bool found = kvra2_verification_found(first) != 0;
        if (!found) state.SkipWithError(kvra2_verification_problem(first));
        kvra2_verification_destroy(first);
        if (!found) {
            kvra2_verify_options_destroy(options);
            return;
        }
    }
    for (auto _ : state) {
        kvra2_verification* verification = nullptr;
        kvra2_verify_grey(scan.pixels.data(), scan.width, scan.height, static_cast<std::size_t>(scan.width), options,
                          &verification);
        grade = kvra2_verification_grade(verification);
        benchmark::DoNotOptimize(grade);
        kvra2_verification_destroy(verification);
    }
    kvra2_verify_options_destroy(options);
    state.counters["grade"] = grade;
    state.counters["goal_ms"] = 20;
}

BENCHMARK(verifyScan)->Unit(benchmark::kMillisecond);

Scan noise(int width, int height) {
    Scan scan{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height)};
    std::uint32_t state = 12345;
    for (unsigned char& pixel : scan.pixels) {
        state = state * 1664525U + 1013904223U;
        pixel = (state >> 31) != 0 ? 255 : 0;
    }
    return scan;
}

Scan white(int width, int height) {
    return {width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height, 255)};
}

Scan stretched(const Scan& scan, int times) {
    Scan wide{scan.width * times, scan.height, {}};
    wide.pixels.reserve(static_cast<std::size_t>(wide.width) * wide.height);
    for (int y = 0; y < scan.height; ++y) {
        for (int x = 0; x < wide.width; ++x)
            wide.pixels.push_back(scan.pixels[static_cast<std::size_t>(y) * scan.width + x / times]);
    }
    return wide;
}

double verifyOnce(const Scan& scan, const kvra2_verify_options* options) {
    kvra2_verification* verification = nullptr;
    kvra2_verify_grey(scan.pixels.data(), scan.width, scan.height, static_cast<std::size_t>(scan.width), options,
                      &verification);
    const double grade = kvra2_verification_grade(verification);
    kvra2_verification_destroy(verification);
    return grade;
}

enum class Hostile { Largest, Widest, Stretched, HighestDpi };

void verifyHostileImage(benchmark::State& state) {
    const auto hostile = static_cast<Hostile>(state.range(0));
    const Scan label = scannedLabel();
    Scan scan;
    double dpi = 300;
    switch (hostile) {
    case Hostile::Largest: scan = noise(16384, 16384); break;
    case Hostile::Widest: scan = white(66000, 700); break;
    case Hostile::Stretched:
        scan = stretched(label, 20);
        dpi = 0;
        break;
    case Hostile::HighestDpi:
        scan = label;
        dpi = 100000;
        break;
    }
    kvra2_verify_options* options = nullptr;
    kvra2_verify_options_create(&options);
    kvra2_verify_options_set_dpi(options, dpi);
    kvra2_verify_options* labelOptions = nullptr;
    kvra2_verify_options_create(&labelOptions);
    kvra2_verify_options_set_dpi(labelOptions, 300);
    BenchClock::duration ours{};
    BenchClock::duration limit{};
    for (auto _ : state) {
        BenchClock::time_point start = BenchClock::now();
        benchmark::DoNotOptimize(verifyOnce(scan, options));
        const BenchClock::duration elapsed = BenchClock::now() - start;
        ours += elapsed;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        start = BenchClock::now();
        benchmark::DoNotOptimize(verifyOnce(label, labelOptions));
        limit += BenchClock::now() - start;
    }
    kvra2_verify_options_destroy(labelOptions);
    kvra2_verify_options_destroy(options);
    reportAgainstTimedLimit(state, ours, limit);
    state.SetLabel("the label's verification");
    state.counters["goal_ms"] = hostile == Hostile::Largest ? 3000 : 2000;
}

BENCHMARK(verifyHostileImage)
    ->ArgName("largest_widest_stretched_dpi")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
