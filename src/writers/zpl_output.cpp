#include "writers/zpl_output.h"

#include <cerrno>

namespace kvra2 {

bool isPrinterResolution(float dpi) { return dpi == 203 || dpi == 300 || dpi == 600; }

std::string zplLabel(const BitRows& rows) {
    static const char kHex[] = "0123456789ABCDEF";
    const std::string total = std::to_string(rows.bits.size());
    std::string zpl = "^XA\n^PW" + std::to_string(rows.width) + "\n^LL" + std::to_string(rows.height) +
                      "\n^LH0,0\n^FO0,0^GFA," + total + "," + total + "," + std::to_string(rows.bytesPerRow) + ",";
    zpl.reserve(zpl.size() + rows.bits.size() * 2 + static_cast<std::size_t>(rows.height) + 16);
    for (int y = 0; y < rows.height; ++y) {
        // Printers skip line breaks in hex data; one row a line reads better.
        if (y > 0) zpl.push_back('\n');
        const unsigned char* row = &rows.bits[static_cast<std::size_t>(y) * rows.bytesPerRow];
        for (int i = 0; i < rows.bytesPerRow; ++i) {
            zpl.push_back(kHex[row[i] >> 4]);
            zpl.push_back(kHex[row[i] & 0xF]);
        }
    }
    zpl += "^FS\n^XZ\n";
    return zpl;
}

bool writeZpl(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error) {
    std::optional<BitRows> rows = bitRowsOf(bitmap, error.reason);
    if (!rows) return false;
    std::string label = zplLabel(*rows);
    if (std::fwrite(label.data(), 1, label.size(), out) == label.size()) return true;
    error = systemError(errno);
    return false;
}

}  // namespace kvra2
