#include "writers/png_bilevel_data.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace kvra2 {

namespace {

// Chosen by measuring labels at 96-600 dpi, with and without text, GS1
// included: level 7 is within 3 % of zlib's level-6 sizes either way at
// 2-3 times its speed; level 6 is as fast and up to 10 % larger, levels
// 8-9 a few per cent smaller at twice the time.
constexpr int kLevel = 7;

constexpr unsigned char kFilterNone = 0;

// A label's rows compress forty- to a hundredfold: a first try in room
// this large leaves the pages of the worst case untouched.
constexpr std::size_t kFirstTryShare = 8;
constexpr std::size_t kFirstTryAtLeast = 4096;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// Not zeroed: every byte is written before it is read.
std::unique_ptr<unsigned char[]> room(std::size_t size) {
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[size]);
}

}  // namespace

bool compressBilevelRows(const PngRows& rows, UINT width, UINT height, ZlibStream& stream) {
    stream = ZlibStream{};
    const std::size_t bytes = rowBytes(PngLayout::BlackAndWhite, width);
    const std::size_t filteredSize = (bytes + 1) * height;
    std::unique_ptr<unsigned char[]> filtered = room(filteredSize);
    if (filtered == nullptr) return false;
    const unsigned char* row = rows.packed.data();
    std::size_t nextPacked = 0;
    unsigned char* to = filtered.get();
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
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(kLevel));
    if (compressor == nullptr) return false;
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredSize);
    const std::size_t firstTry = std::min(bound, std::max(kFirstTryAtLeast, filteredSize / kFirstTryShare));
    for (std::size_t size : {firstTry, bound}) {
        stream.bytes = room(size);
        if (stream.bytes == nullptr) return false;
        stream.size =
            libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredSize, stream.bytes.get(), size);
        if (stream.size != 0) return true;
    }
    return false;
}

}  // namespace kvra2
