// The pixels of a bitmap the library made, for comparing with the tool's
// files and for looking for ink where none belongs.
#ifndef KVRA2_TEST_BITMAP_PIXELS_H
#define KVRA2_TEST_BITMAP_PIXELS_H

#include "decoders.h"

#include <cstdint>

namespace Gdiplus {
class Bitmap;
}

// Luminance as image_files.h reads a PNG: opaque pixels only.
GreyImage greyImageOf(Gdiplus::Bitmap& bitmap);

// Whether any pixel from firstColumn rightwards differs from ground.
bool anyPixelFrom(Gdiplus::Bitmap& bitmap, int firstColumn, std::uint32_t ground);

#endif
