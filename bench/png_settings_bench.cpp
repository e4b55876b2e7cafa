// The PNG encoder's settings, measured per image class on a corpus of
// labels (96, 203, 300 and 600 dpi; with text, without, GS1): black and
// white (1-bit rows), grey (8-bit) and colour (RGB). Each setting
// compresses the corpus's rows, in the layout the writer picks for the
// class, and is reported beside libpng at its defaults on the same rows:
// time (x_limit) and bytes (png_bytes, x_bytes) together. The library's
// own choice is one of the settings; its bytes and time are what the
// writer produces. Then the goal row: the PNG kvra2_write_memory writes for
// a label with text beside libpng at its defaults on the same pixels.
#include "against_limit.h"
#include "writers/png_layout.h"

#include <kvra2/api.h>

#include <libdeflate.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

enum class ImageClass { BlackAndWhite, Grey, Colour };

// A label's rows in the layout of its class, unfiltered.
struct LabelRows {
    kvra2::PngLayout layout = kvra2::PngLayout::BlackAndWhite;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> bytes;  // height rows of rowBytes(layout, width)
    std::size_t rowSize() const { return kvra2::rowBytes(layout, width); }
};

struct LabelCase {
    float dpi;
    bool text;
    bool gs1;
    bool exact = false;  // millimetres as given: black bars with blended edges below 300 dpi
};

constexpr LabelCase kCorpus[] = {
    {96, true, false},   {96, false, false}, {96, true, true},    {203, true, false},
    {203, false, false}, {203, true, true},  {300, true, false},  {300, false, false},
    {300, true, true},   {600, true, false}, {600, false, false}, {600, true, true},
};

// Grey comes two ways: grey bars, and black ones with blended edges.
constexpr LabelCase kBlendedCorpus[] = {
    {96, true, false, true},  {96, false, false, true},  {96, true, true, true},
    {203, true, false, true}, {203, false, false, true}, {203, true, true, true},
};

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

std::uint32_t barsOf(ImageClass imageClass) {
    switch (imageClass) {
    case ImageClass::BlackAndWhite: return 0xFF000000;
    case ImageClass::Grey: return 0xFF404040;
    case ImageClass::Colour: return 0xFF1030A0;
    }
    return 0xFF000000;
}

kvra2::PngLayout layoutOf(ImageClass imageClass) {
    switch (imageClass) {
    case ImageClass::BlackAndWhite: return kvra2::PngLayout::BlackAndWhite;
    case ImageClass::Grey: return kvra2::PngLayout::Grey;
    case ImageClass::Colour: return kvra2::PngLayout::Colour;
    }
    return kvra2::PngLayout::BlackAndWhite;
}

kvra2_symbol* labelSymbol(const LabelCase& label, std::uint32_t bars) {
    kvra2_request* request = nullptr;
    if (kvra2_request_create(&request) != KVRA2_OK) return nullptr;
    const std::string data = label.gs1 ? "(01)09501101530003(10)LOT42" : "SN00001234";
    kvra2_request_set_gs1(request, label.gs1 ? 1 : 0);
    kvra2_request_set_data(request, data.data(), data.size());
    kvra2_request_set_text(request, label.text ? 1 : 0);
    kvra2_request_set_dpi(request, label.dpi);
    kvra2_request_set_colours(request, bars, kWhite);
    if (label.exact) kvra2_request_set_layout(request, KVRA2_LAYOUT_EXACT);
    kvra2_symbol* symbol = nullptr;
    kvra2_symbol_create(request, &symbol, nullptr);
    kvra2_request_destroy(request);
    return symbol;
}

LabelRows rowsOf(const LabelCase& label, std::uint32_t bars, kvra2::PngLayout layout) {
    LabelRows rows;
    kvra2_symbol* symbol = labelSymbol(label, bars);
    kvra2_description description{};
    if (symbol == nullptr || kvra2_symbol_describe(symbol, &description) != KVRA2_OK) {
        kvra2_symbol_destroy(symbol);
        return rows;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(description.width_px) * description.height_px);
    const int drawn = kvra2_symbol_pixels(symbol, KVRA2_PIXELS_ARGB32, pixels.data(), description.width_px * 4,
                                          pixels.size() * 4, nullptr);
    kvra2_symbol_destroy(symbol);
    if (drawn != KVRA2_OK) return rows;
    rows.layout = layout;
    rows.width = static_cast<unsigned>(description.width_px);
    rows.height = static_cast<unsigned>(description.height_px);
    rows.bytes.resize(rows.rowSize() * rows.height);
    for (unsigned y = 0; y < rows.height; ++y) {
        kvra2::packRow(rows.layout, pixels.data() + static_cast<std::size_t>(y) * rows.width, rows.width,
                       rows.bytes.data() + y * rows.rowSize());
    }
    return rows;
}

std::vector<LabelRows> corpusOf(ImageClass imageClass) {
    std::vector<LabelRows> corpus;
    for (const LabelCase& label : kCorpus) corpus.push_back(rowsOf(label, barsOf(imageClass), layoutOf(imageClass)));
    if (imageClass != ImageClass::Grey) return corpus;
    for (const LabelCase& label : kBlendedCorpus) {
        corpus.push_back(rowsOf(label, barsOf(ImageClass::BlackAndWhite), kvra2::PngLayout::Grey));
    }
    return corpus;
}

// libdeflate over the rows, each behind filter byte 0 (none): the zlib
// stream's bytes, 0 on failure.
std::size_t libdeflateBytes(const LabelRows& rows, int level, std::vector<unsigned char>& filtered,
                            std::vector<unsigned char>& out) {
    const std::size_t size = rows.rowSize();
    filtered.resize((size + 1) * rows.height);
    for (unsigned y = 0; y < rows.height; ++y) {
        filtered[y * (size + 1)] = 0;
        std::memcpy(filtered.data() + y * (size + 1) + 1, rows.bytes.data() + y * size, size);
    }
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    if (compressor == nullptr) return 0;
    out.resize(libdeflate_zlib_compress_bound(compressor, filtered.size()));
    const std::size_t bytes =
        libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), out.data(), out.size());
    libdeflate_free_compressor(compressor);
    return bytes;
}

struct MemorySink {
    std::size_t bytes = 0;
};

void countBytes(png_structp png, png_bytep, png_size_t count) {
    static_cast<MemorySink*>(png_get_io_ptr(png))->bytes += count;
}

void flushNothing(png_structp) {}

// The whole PNG file libpng writes (level and filters < 0: its defaults),
// its bytes; 0 on failure. With a resolution, a pHYs chunk records it, as
// the library's files do.
std::size_t libpngBytes(const LabelRows& rows, int level, int filters, float dpi = 0) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    MemorySink sink;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, &sink, countBytes, flushNothing);
    const bool colour = rows.layout == kvra2::PngLayout::Colour;
    png_set_IHDR(png, info, rows.width, rows.height, rows.layout == kvra2::PngLayout::BlackAndWhite ? 1 : 8,
                 colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    if (level >= 0) png_set_compression_level(png, level);
    if (dpi > 0) {
        const auto perMetre = static_cast<png_uint_32>(dpi / 0.0254 + 0.5);
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    for (unsigned y = 0; y < rows.height; ++y) png_write_row(png, rows.bytes.data() + y * rows.rowSize());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return sink.bytes;
}

// A PNG file's bytes besides the image data, as libpng writes them here:
// signature, IHDR and IEND (and the IDAT chunk's own 12).
constexpr std::size_t kPngFrameBytes = 8 + 25 + 12 + 12;

enum Codec { kLibdeflate = 0, kZlibNoFilter = 1, kZlibAdaptive = 2, kZlibUp = 3 };

std::size_t encodedBytes(const LabelRows& rows, Codec codec, int level, std::vector<unsigned char>& filtered,
                         std::vector<unsigned char>& out) {
    switch (codec) {
    case kLibdeflate: return kPngFrameBytes + libdeflateBytes(rows, level, filtered, out);
    case kZlibNoFilter: return libpngBytes(rows, level, PNG_FILTER_NONE);
    case kZlibAdaptive: return libpngBytes(rows, level, PNG_ALL_FILTERS);
    case kZlibUp: return libpngBytes(rows, level, PNG_FILTER_UP);
    }
    return 0;
}

// Arguments: the class (0 black and white, 1 grey, 2 colour), the codec
// (0 libdeflate, rows unfiltered; 1 zlib through libpng, unfiltered; 2
// zlib through libpng, libpng's adaptive filters; 3 zlib through libpng,
// filter Up on every row) and the level.
void pngSettings(benchmark::State& state) {
    const auto imageClass = static_cast<ImageClass>(state.range(0));
    const auto codec = static_cast<Codec>(state.range(1));
    const int level = static_cast<int>(state.range(2));
    const std::vector<LabelRows> corpus = corpusOf(imageClass);
    std::vector<unsigned char> filtered, out;
    std::size_t ourBytes = 0, theirBytes = 0;
    BenchClock::duration ours{}, theirs{};
    for (auto _ : state) {
        ourBytes = theirBytes = 0;
        for (const LabelRows& rows : corpus) {
            BenchClock::time_point start = BenchClock::now();
            ourBytes += encodedBytes(rows, codec, level, filtered, out);
            BenchClock::time_point middle = BenchClock::now();
            theirBytes += libpngBytes(rows, -1, -1);
            theirs += BenchClock::now() - middle;
            ours += middle - start;
        }
    }
    state.SetLabel("libpng defaults");
    reportAgainstTimedLimit(state, ours, theirs);
    state.counters["png_bytes"] = static_cast<double>(ourBytes);
    state.counters["x_bytes"] = static_cast<double>(ourBytes) / static_cast<double>(theirBytes);
}

void settingsOfEachClass(benchmark::internal::Benchmark* benchmark) {
    for (int imageClass : {0, 1, 2}) {
        for (int level : {1, 3, 5, 6, 7, 8, 9}) {
            benchmark->Args({imageClass, kLibdeflate, level});
            benchmark->Args({imageClass, kZlibNoFilter, level});
            if (imageClass == 0) continue;
            benchmark->Args({imageClass, kZlibAdaptive, level});
            benchmark->Args({imageClass, kZlibUp, level});
        }
    }
}

// The goal row: the library's PNG of a label with text beside libpng at its
// defaults on the same pixels with the same chunks (pHYs too), in bytes (x_limit is the bytes' ratio here;
// the times are reported as png_us and libpng_us).
void pngBytesVsLibpng(benchmark::State& state) {
    const LabelCase label{300, true, false};
    kvra2_symbol* symbol = labelSymbol(label, barsOf(ImageClass::BlackAndWhite));
    const LabelRows rows = rowsOf(label, barsOf(ImageClass::BlackAndWhite), kvra2::PngLayout::BlackAndWhite);
    if (symbol == nullptr || rows.bytes.empty()) {
        kvra2_symbol_destroy(symbol);
        state.SkipWithError("the label failed");
        return;
    }
    std::size_t ourBytes = 0, theirBytes = 0;
    BenchClock::duration ours{}, theirs{};
    for (auto _ : state) {
        unsigned char* bytes = nullptr;
        std::size_t length = 0;
        BenchClock::time_point start = BenchClock::now();
        kvra2_write_memory(symbol, KVRA2_FORMAT_PNG, &bytes, &length, nullptr);
        BenchClock::time_point middle = BenchClock::now();
        theirBytes = libpngBytes(rows, -1, -1, label.dpi);
        theirs += BenchClock::now() - middle;
        ours += middle - start;
        kvra2_free(bytes);
        ourBytes = length;
    }
    kvra2_symbol_destroy(symbol);
    state.SetLabel("libpng defaults, bytes");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["png_bytes"] = static_cast<double>(ourBytes);
    state.counters["limit_bytes"] = static_cast<double>(theirBytes);
    state.counters["x_limit"] = static_cast<double>(ourBytes) / static_cast<double>(theirBytes);
    state.counters["goal_x"] = 1.0;
    state.counters["png_us"] = std::chrono::duration<double, std::micro>(ours).count() / iterations;
    state.counters["libpng_us"] = std::chrono::duration<double, std::micro>(theirs).count() / iterations;
    state.counters["limit_ns"] = state.counters["libpng_us"] * 1000;
}

}  // namespace

BENCHMARK(pngSettings)
    ->Name("Png/Settings")
    ->ArgNames({"class", "codec", "level"})
    ->Apply(settingsOfEachClass)
    ->MinTime(0.2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pngBytesVsLibpng)->Name("Png/BytesWithTextVsLibpng300Dpi")->MinTime(0.2);
