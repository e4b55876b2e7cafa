// A bitmap as rows of bits, 1 for a dark pixel, most significant bit first
// and each row padded to whole bytes: what bilevel printers take.
#ifndef KVRA2_TOOL_BIT_ROWS_H
#define KVRA2_TOOL_BIT_ROWS_H

#include <optional>
#include <string>
#include <vector>

namespace Gdiplus {
class Bitmap;
}

struct BitRows {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<unsigned char> bits;
};

// Dark: darker than middle grey once laid on white paper (a transparent
// pixel is the paper). Nothing, with error set, when the pixels cannot be read.
std::optional<BitRows> bitRowsOf(Gdiplus::Bitmap& bitmap, std::string& error);

#endif
