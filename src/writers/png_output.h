// PNG files written with libpng straight into an open stream (1-bit rows
// compressed by libdeflate, the others by libpng), in the
// smallest layout that keeps every pixel (1-bit grey for black and white,
// 8-bit grey, RGB, RGBA), the bitmap's resolution recorded in pHYs.
#ifndef KVRA2_PNG_OUTPUT_H
#define KVRA2_PNG_OUTPUT_H

#include "render/alike_rows.h"
#include "writers/write_error.h"

#include <cstdio>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

// Whether PNG can record dpi: pHYs holds whole pixels per metre up to
// 2^31 - 1, which is kLargestPngResolution dpi.
bool pngRecordsResolution(float dpi);
inline constexpr double kLargestPngResolution = 2147483647.0 * 0.0254;

// alike: rows the drawing made alike, which are then read once.
bool writePng(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error, const AlikeRows& alike = AlikeRows());

}  // namespace kvra2

#endif
