#include "output/pbm_output.h"

#include "output/file_contents.h"
#include "gdiplus.h"

#include <cstdint>
#include <vector>

namespace {

bool isDark(std::uint32_t argb) {
    unsigned red = (argb >> 16) & 0xff;
    unsigned green = (argb >> 8) & 0xff;
    unsigned blue = argb & 0xff;
    return red * 299 + green * 587 + blue * 114 < 128 * 1000;
}

// Rows of bits, most significant first, 1 for black, each row padded to a byte.
std::vector<unsigned char> packedRows(const Gdiplus::BitmapData& data) {
    std::size_t rowBytes = (data.Width + 7) / 8;
    std::vector<unsigned char> bits(rowBytes * data.Height, 0);
    for (UINT y = 0; y < data.Height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) +
                                                                 static_cast<std::ptrdiff_t>(y) * data.Stride);
        for (UINT x = 0; x < data.Width; ++x) {
            if (isDark(row[x])) bits[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
    }
    return bits;
}

}  // namespace

bool writePbm(Gdiplus::Bitmap& bitmap, const std::string& path, std::string& error) {
    Gdiplus::Rect whole(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        error = "cannot read the bitmap's pixels";
        return false;
    }
    std::vector<unsigned char> bits = packedRows(data);
    bitmap.UnlockBits(&data);

    std::string contents = "P4\n" + std::to_string(data.Width) + " " + std::to_string(data.Height) + "\n";
    contents.append(bits.begin(), bits.end());
    return writeFileContents(path, contents, error);
}
