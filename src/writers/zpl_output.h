// ZPL II labels for Zebra and compatible label printers: the bitmap as one
// graphic field (^GF) at the printer's own resolution, so that each pixel
// is one dot, in ASCII hex or compressed (:Z64:). The native form, a ^BC
// field, is zpl_native.h. Send it as is: lp -o raw label.zpl.
#ifndef KVRA2_ZPL_OUTPUT_H
#define KVRA2_ZPL_OUTPUT_H

#include "writers/bit_rows.h"
#include "writers/write_error.h"
#include "writers/zpl_form.h"

#include <cstdio>
#include <optional>
#include <string>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

// The resolutions label printers print at; ZPL counts in their dots.
bool isPrinterResolution(float dpi);
// The printer's resolution nearest to dpi.
double nearestPrinterResolution(float dpi);
constexpr const char* kPrinterResolutions = "203, 300 or 600";

// :Z64: graphic data: the bytes zlib-compressed, in Base64, then ':' and
// the CRC-16/XMODEM of the Base64 text in four hex digits. Nothing when
// zlib has no memory.
std::optional<std::string> z64Data(const std::vector<unsigned char>& bytes);

// ^XA, the label's width and length in dots, the graphic field at the
// placement's origin (hex: one row of digits per line), ^XZ; a fragment
// has the field alone. form is GraphicHex or GraphicZ64.
std::optional<std::string> zplLabel(const BitRows& rows, ZplForm form, const ZplPlacement& placement);

// The label of the bitmap written to out.
bool writeZpl(Gdiplus::Bitmap& bitmap, ZplForm form, const ZplPlacement& placement, std::FILE* out, WriteError& error,
              const AlikeRows& alike = AlikeRows());

// Writes a whole text to out.
bool writeText(const std::string& text, std::FILE* out, WriteError& error);

}  // namespace kvra2

#endif
