// The smallest PNG pixel layout that holds a bitmap's pixels exactly.
#ifndef KVRA2_TOOL_PNG_LAYOUT_H
#define KVRA2_TOOL_PNG_LAYOUT_H

#include "output/locked_pixels.h"

#include <cstddef>

enum class PngLayout {
    BlackAndWhite,   // 1-bit greyscale: every pixel opaque black or white
    Grey,            // 8-bit greyscale: opaque, red = green = blue
    Colour,          // 8-bit RGB: opaque
    ColourAndAlpha,  // 8-bit RGBA
};

PngLayout smallestLayout(const LockedPixels& pixels);

// Bytes of one row of width pixels in the layout.
std::size_t rowBytes(PngLayout layout, UINT width);

// Row y of the pixels in the layout's bytes (padding bits 0).
void packRow(PngLayout layout, const std::uint32_t* pixels, UINT width, unsigned char* row);

#endif
