// What the PNG targets share: a small bitmap of the fuzzer's choosing, and
// the check that a PNG read back with libpng holds it.
#ifndef KVRA2_FUZZ_BITMAP_H
#define KVRA2_FUZZ_BITMAP_H

#include "fuzz_input.h"

#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FuzzBitmap {
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row, as drawn
};

// Black and white, grey, opaque colour or any ARGB pixels, up to 48 x 48,
// at any resolution the input gives (the platform keeps its own for one
// it refuses). Null when the platform cannot make it.
FuzzBitmap bitmapFrom(FuzzInput& in);

// Empty when png is a PNG of the bitmap's size and pixels whose pHYs gives
// its resolution in whole pixels per metre; otherwise what is wrong.
std::string pngFault(const std::string& png, FuzzBitmap& expected);

// The same for a resolution PNG cannot record: any pHYs it holds stays
// within PNG's 2^31 - 1 pixels per metre.
std::string pngFaultWithoutResolution(const std::string& png, FuzzBitmap& expected);

// Whether PNG's pHYs can hold the resolution as whole pixels per metre.
bool resolutionRecordable(float dpi);

#endif
