#include "writers/bit_rows.h"

#include "writers/locked_pixels.h"

#include <cstdint>
#include <cstring>

namespace kvra2 {

namespace {

// Sets bits [first, end) of a row, most significant bit first.
void setBits(unsigned char* bits, std::size_t first, std::size_t end) {
    const auto head = [](std::size_t from) { return static_cast<unsigned char>(0xFFu >> (from % 8)); };
    const auto tail = [](std::size_t to) { return static_cast<unsigned char>(0xFFu << (8 - to % 8)); };
    if (first / 8 == end / 8) {
        bits[first / 8] |= static_cast<unsigned char>(head(first) & tail(end));
        return;
    }
    bits[first / 8] |= head(first);
    std::memset(bits + first / 8 + 1, 0xFF, end / 8 - first / 8 - 1);
    if (end % 8 != 0) bits[end / 8] |= tail(end);
}

}  // namespace

void darkBitsOf(const std::uint32_t* pixels, std::size_t width, unsigned char* bits) {
    std::memset(bits, 0, (width + 7) / 8);
    forEachRun(pixels, width, [bits](std::size_t first, std::size_t end, std::uint32_t colour) {
        if (isDarkOnPaper(colour)) setBits(bits, first, end);
    });
}

std::optional<BitRows> bitRowsOf(Gdiplus::Bitmap& bitmap, std::string& error, const AlikeRows& alike) {
    BitRows rows;
    LockedPixels pixels(bitmap, alike);
    rows.width = static_cast<int>(pixels.width());
    rows.height = static_cast<int>(pixels.height());
    rows.bytesPerRow = (rows.width + 7) / 8;
    rows.bits.resize(static_cast<std::size_t>(rows.bytesPerRow) * rows.height);
    const auto bytes = static_cast<std::size_t>(rows.bytesPerRow);
    for (UINT y = 0; y < pixels.height(); ++y) {
        unsigned char* out = &rows.bits[y * bytes];
        if (pixels.sameAsRowAbove(y)) {
            std::memcpy(out, out - bytes, bytes);
        } else {
            darkBitsOf(pixels.row(y), pixels.width(), out);
        }
    }
    if (!pixels.locked()) {
        error = "cannot read the bitmap's pixels";
        return std::nullopt;
    }
    return rows;
}

}  // namespace kvra2
