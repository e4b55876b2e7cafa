#include "writers/zpl_output.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>

namespace kvra2 {

namespace {

std::string base64(const unsigned char* bytes, std::size_t length) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    for (std::size_t i = 0; i < length; i += 3) {
        const std::uint32_t group = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                    (i + 1 < length ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                    (i + 2 < length ? bytes[i + 2] : 0);
        text.push_back(kAlphabet[(group >> 18) & 63]);
        text.push_back(kAlphabet[(group >> 12) & 63]);
        text.push_back(i + 1 < length ? kAlphabet[(group >> 6) & 63] : '=');
        text.push_back(i + 2 < length ? kAlphabet[group & 63] : '=');
    }
    return text;
}

// CRC-16/XMODEM: polynomial 0x1021, nothing before, nothing after.
unsigned crc16(const std::string& text) {
    unsigned crc = 0;
    for (unsigned char c : text) {
        crc ^= static_cast<unsigned>(c) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) != 0 ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    return crc;
}

void appendHexRows(const BitRows& rows, std::string& zpl) {
    static const char kHex[] = "0123456789ABCDEF";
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
}

}  // namespace

bool isPrinterResolution(float dpi) { return dpi == 203 || dpi == 300 || dpi == 600; }

double nearestPrinterResolution(float dpi) {
    if (dpi < 251.5f) return 203;
    return dpi < 450 ? 300 : 600;
}

std::optional<std::string> z64Data(const std::vector<unsigned char>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<unsigned char> packed(size);
    if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    std::string text = base64(packed.data(), size);
    char crc[8];
    std::snprintf(crc, sizeof crc, ":%04X", crc16(text));
    return ":Z64:" + text + crc;
}

std::optional<std::string> zplLabel(const BitRows& rows, ZplForm form, const ZplPlacement& placement) {
    const std::string total = std::to_string(rows.bits.size());
    std::string zpl;
    if (!placement.fragment) {
        zpl = "^XA\n^PW" + std::to_string(placement.originX + rows.width) + "\n^LL" +
              std::to_string(placement.originY + rows.height) + "\n^LH0,0\n";
    }
    zpl += "^FO" + std::to_string(placement.originX) + "," + std::to_string(placement.originY) + "^GFA," + total + "," +
           total + "," + std::to_string(rows.bytesPerRow) + ",";
    if (form == ZplForm::GraphicZ64) {
        std::optional<std::string> data = z64Data(rows.bits);
        if (!data) return std::nullopt;
        zpl += *data;
    } else {
        appendHexRows(rows, zpl);
    }
    zpl += "^FS\n";
    if (!placement.fragment) zpl += "^XZ\n";
    return zpl;
}

bool writeText(const std::string& text, std::FILE* out, WriteError& error) {
    if (std::fwrite(text.data(), 1, text.size(), out) == text.size()) return true;
    error = systemError(errno);
    return false;
}

bool writeZpl(Gdiplus::Bitmap& bitmap, ZplForm form, const ZplPlacement& placement, std::FILE* out, WriteError& error,
              const AlikeRows& alike) {
    std::optional<BitRows> rows = bitRowsOf(bitmap, error.reason, alike);
    if (!rows) return false;
    std::optional<std::string> label = zplLabel(*rows, form, placement);
    if (!label) {
        error = systemError(ENOMEM);
        return false;
    }
    return writeText(*label, out, error);
}

}  // namespace kvra2
