// The image data of a 1-bit PNG: each row behind its filter byte (none:
// the rows repeat one another, and deflate finds the repeats itself),
// compressed into one zlib stream by libdeflate, which gives zlib's sizes
// on labels in a third to a half of zlib's time. The compressor and the
// room are the thread's own, kept between labels (thread_memory.h).
#ifndef KVRA2_PNG_BILEVEL_DATA_H
#define KVRA2_PNG_BILEVEL_DATA_H

#include "writers/png_layout.h"

#include <cstddef>

namespace kvra2 {

// Room of the thread's: valid until the thread compresses rows again.
struct ZlibStream {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

// The zlib stream of the rows scanned as BlackAndWhite; false when memory
// ran out.
bool compressBilevelRows(const PngRows& rows, UINT width, UINT height, ZlibStream& stream);

}  // namespace kvra2

#endif
