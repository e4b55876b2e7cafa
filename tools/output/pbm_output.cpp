#include "output/pbm_output.h"

#include "output/locked_pixels.h"

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

bool isDark(std::uint32_t argb) {
    unsigned red = (argb >> 16) & 0xff;
    unsigned green = (argb >> 8) & 0xff;
    unsigned blue = argb & 0xff;
    return red * 299 + green * 587 + blue * 114 < 128 * 1000;
}

// Bits most significant first, 1 for black, the row padded to a byte.
void packRow(const std::uint32_t* pixels, UINT width, unsigned char* bits) {
    for (UINT x = 0; x < width; ++x) {
        if (isDark(pixels[x])) bits[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
    }
}

}  // namespace

bool writePbm(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error) {
    LockedPixels pixels(bitmap);
    if (!pixels.locked()) {
        error = WriteError{"cannot read the bitmap's pixels", 0};
        return false;
    }
    std::size_t rowBytes = (pixels.width() + 7) / 8;
    std::vector<unsigned char> bits(rowBytes);
    bool ok = std::fprintf(out, "P4\n%u %u\n", pixels.width(), pixels.height()) > 0;
    for (UINT y = 0; ok && y < pixels.height(); ++y) {
        if (!pixels.sameAsRowAbove(y)) {
            std::fill(bits.begin(), bits.end(), 0);
            packRow(pixels.row(y), pixels.width(), bits.data());
        }
        ok = std::fwrite(bits.data(), 1, rowBytes, out) == rowBytes;
    }
    if (!ok) error = systemError(errno != 0 ? errno : EIO);
    return ok;
}
