// Reading the bitmaps that KVRA2createCode returns.
#ifndef KVRA2_TEST_RENDERED_BITMAP_H
#define KVRA2_TEST_RENDERED_BITMAP_H

#include "decoders.h"

#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <vector>

using BitmapPtr = std::unique_ptr<Gdiplus::Bitmap>;

// The pixels of a bitmap, row by row, as ARGB values.
struct ArgbPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

ArgbPixels pixelsOf(Gdiplus::Bitmap& bitmap);
GreyImage greyImageOf(const ArgbPixels& pixels);

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

#endif
