// A bitmap as rows of bits, 1 for a dark pixel, most significant bit first
// and each row padded to whole bytes: what bilevel printers take.
#ifndef KVRA2_BIT_ROWS_H
#define KVRA2_BIT_ROWS_H

#include "render/alike_rows.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

// A pixel's own luminance, its alpha aside, 0 (black) to 255000.
inline unsigned ownLuminance(std::uint32_t argb) {
    return ((argb >> 16) & 0xff) * 299 + ((argb >> 8) & 0xff) * 587 + (argb & 0xff) * 114;
}

// A pixel's luminance once laid on white paper, 0 (black) to 255000.
inline unsigned luminanceOnPaper(std::uint32_t argb) {
    unsigned alpha = argb >> 24;
    unsigned luminance = ownLuminance(argb);
    // Over white: alpha of the pixel, the rest paper (255 × 1000). Nearly
    // every pixel is opaque, and then its own luminance.
    if (alpha == 255) return luminance;
    return (luminance * alpha + 255000u * (255 - alpha)) / 255;
}

// luminanceOnPaper(argb) < 128 * 1000, with no division.
inline bool isDarkOnPaper(std::uint32_t argb) {
    unsigned alpha = argb >> 24;
    return ownLuminance(argb) * alpha + 255000u * (255 - alpha) < 128u * 1000 * 255;
}

struct BitRows {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<unsigned char> bits;
};

// Dark: darker than middle grey once laid on white paper (a transparent
// pixel is the paper). Nothing, with error set, when the pixels cannot be
// read. A row like the one above is copied from it.
std::optional<BitRows> bitRowsOf(Gdiplus::Bitmap& bitmap, std::string& error, const AlikeRows& alike = AlikeRows());

// Calls visit(first, end, colour) for each run of one colour in a row of
// pixels: a label's rows are long runs, each worked out once.
template <typename Visit>
void forEachRun(const std::uint32_t* pixels, std::size_t width, Visit&& visit) {
    for (std::size_t x = 0; x < width;) {
        const std::uint32_t colour = pixels[x];
        std::size_t end = x + 1;
        while (end < width && pixels[end] == colour) ++end;
        visit(x, end, colour);
        x = end;
    }
}

// One row of pixels as dark bits (padding bits 0).
void darkBitsOf(const std::uint32_t* pixels, std::size_t width, unsigned char* bits);

}  // namespace kvra2

#endif
