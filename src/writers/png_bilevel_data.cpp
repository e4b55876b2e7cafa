#include "writers/png_bilevel_data.h"

#include "writers/thread_memory.h"

#include <libdeflate.h>

#include <cstring>

namespace kvra2 {

namespace {

// Chosen by measuring labels at 96-600 dpi, with and without text, GS1
// included (the bench's Png/Settings): level 7 is 1 % smaller than libpng
// at its defaults (zlib's level 6) in 0.6 of its time; level 6 is 1 %
// larger in half the time, levels 8-9 5-7 % smaller at 1.5-2 times the
// time of level 7.
constexpr int kLevel = 7;

constexpr unsigned char kFilterNone = 0;

}  // namespace

bool compressBilevelRows(const PngRows& rows, UINT width, UINT height, ZlibStream& stream) {
    stream = ZlibStream{};
    ThreadMemory* memory = ThreadMemory::mine();
    if (memory == nullptr) return false;
    const std::size_t bytes = rowBytes(PngLayout::BlackAndWhite, width);
    const std::size_t filteredSize = (bytes + 1) * height;
    unsigned char* filtered = memory->room(KeptRoom::Rows, filteredSize);
    if (filtered == nullptr) return false;
    const unsigned char* row = rows.packed.data();
    std::size_t nextPacked = 0;
    unsigned char* to = filtered;
    for (UINT y = 0; y < height; ++y) {
        const bool repeats = y < rows.repeatsAbove.size() && rows.repeatsAbove[y];
        if (!repeats && nextPacked + bytes <= rows.packed.size()) {
            row = rows.packed.data() + nextPacked;
            nextPacked += bytes;
        }
        *to++ = kFilterNone;
        if (bytes != 0) std::memcpy(to, row, bytes);
        to += bytes;
    }
    libdeflate_compressor* compressor = memory->compressor(kLevel);
    if (compressor == nullptr) return false;
    // The room is the worst case's: kept, its untouched pages cost nothing.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filteredSize);
    unsigned char* out = memory->room(KeptRoom::Stream, bound);
    if (out == nullptr) return false;
    stream.size = libdeflate_zlib_compress(compressor, filtered, filteredSize, out, bound);
    stream.bytes = out;
    return stream.size != 0;
}

}  // namespace kvra2
