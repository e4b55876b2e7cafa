#include "writers/pbm_output.h"

#include "writers/locked_pixels.h"

#include <cerrno>
#include <cstdint>
#include <vector>

namespace kvra2 {

namespace {

bool isDark(std::uint32_t argb) {
    unsigned red = (argb >> 16) & 0xff;
    unsigned green = (argb >> 8) & 0xff;
    unsigned blue = argb & 0xff;
    return red * 299 + green * 587 + blue * 114 < 128 * 1000;
}

unsigned darkBit(std::uint32_t argb, unsigned shift) { return static_cast<unsigned>(isDark(argb)) << shift; }

// Bits most significant first, 1 for black, the row padded to a byte: eight
// pixels make each byte in one go.
void packRow(const std::uint32_t* pixels, UINT width, unsigned char* bits) {
    UINT whole = width / 8;
    for (UINT i = 0; i < whole; ++i) {
        const std::uint32_t* p = pixels + static_cast<std::size_t>(8) * i;
        bits[i] = static_cast<unsigned char>(darkBit(p[0], 7) | darkBit(p[1], 6) | darkBit(p[2], 5) | darkBit(p[3], 4) |
                                             darkBit(p[4], 3) | darkBit(p[5], 2) | darkBit(p[6], 1) | darkBit(p[7], 0));
    }
    if (width % 8 != 0) {
        unsigned byte = 0;
        for (UINT x = whole * 8; x < width; ++x) byte |= darkBit(pixels[x], 7 - x % 8);
        bits[whole] = static_cast<unsigned char>(byte);
    }
}

}  // namespace

bool writePbm(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error, const AlikeRows& alike) {
    LockedPixels pixels(bitmap, alike);
    if (!pixels.locked()) {
        error = WriteError{"cannot read the bitmap's pixels", 0};
        return false;
    }
    std::size_t rowBytes = (pixels.width() + 7) / 8;
    std::vector<unsigned char> bits(rowBytes);
    bool ok = std::fprintf(out, "P4\n%u %u\n", pixels.width(), pixels.height()) > 0;
    for (UINT y = 0; ok && y < pixels.height(); ++y) {
        if (!pixels.sameAsRowAbove(y)) packRow(pixels.row(y), pixels.width(), bits.data());
        ok = std::fwrite(bits.data(), 1, rowBytes, out) == rowBytes;
    }
    if (!ok) {
        error = systemError(errno != 0 ? errno : EIO);
        return false;
    }
    if (!pixels.locked()) {
        error = WriteError{"cannot read the bitmap's pixels", 0};
        return false;
    }
    return true;
}

}  // namespace kvra2
