// The smallest PNG pixel layout that holds a bitmap's pixels exactly.
#ifndef KVRA2_PNG_LAYOUT_H
#define KVRA2_PNG_LAYOUT_H

#include "writers/locked_pixels.h"

#include <cstddef>
#include <vector>

namespace kvra2 {

enum class PngLayout {
    BlackAndWhite,   // 1-bit greyscale: every pixel opaque black or white
    Grey,            // 8-bit greyscale: opaque, red = green = blue
    Colour,          // 8-bit RGB: opaque
    ColourAndAlpha,  // 8-bit RGBA
};

// What one pass over a bitmap's rows finds: the smallest layout, which rows
// repeat the row above, and, when every pixel is black or white, the
// distinct rows already packed. At a bit a pixel they cost a thirty-second
// of the bitmap, and the encoder then need not read the pixels again.
struct PngRows {
    PngLayout layout = PngLayout::BlackAndWhite;
    std::vector<bool> repeatsAbove;     // by row; shorter when the scan stopped early
    std::vector<unsigned char> packed;  // BlackAndWhite: the distinct rows in order, rowBytes each
};

PngRows scanRows(const LockedPixels& pixels);

// Bytes of one row of width pixels in the layout.
std::size_t rowBytes(PngLayout layout, UINT width);

// Row y of the pixels in the layout's bytes (padding bits 0).
void packRow(PngLayout layout, const std::uint32_t* pixels, UINT width, unsigned char* row);

}  // namespace kvra2

#endif
