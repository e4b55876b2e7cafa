// ZPL II labels for Zebra and compatible label printers: the bitmap as one
// graphic field (^GFA, ASCII hex) at the printer's own resolution, so that
// each pixel is one dot. Send it as is: lp -o raw label.zpl.
#ifndef KVRA2_ZPL_OUTPUT_H
#define KVRA2_ZPL_OUTPUT_H

#include "writers/bit_rows.h"
#include "writers/write_error.h"

#include <cstdio>
#include <string>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

// The resolutions label printers print at; ZPL counts in their dots.
bool isPrinterResolution(float dpi);
constexpr const char* kPrinterResolutions = "203, 300 or 600";

// ^XA, the label's width and length in dots, the graphic field at the
// label's origin, one row of hex digits per line, ^XZ.
std::string zplLabel(const BitRows& rows);

// The label of the bitmap written to out.
bool writeZpl(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error);

}  // namespace kvra2

#endif
