// ZPL II labels for Zebra and compatible label printers: the bitmap as one
// graphic field (^GFA, ASCII hex) at the printer's own resolution, so that
// each pixel is one dot. Send it as is: lp -o raw label.zpl.
#ifndef KVRA2_TOOL_ZPL_OUTPUT_H
#define KVRA2_TOOL_ZPL_OUTPUT_H

#include "output/bit_rows.h"
#include "output/write_error.h"

#include <cstdio>
#include <string>

namespace Gdiplus {
class Bitmap;
}

// The resolutions label printers print at; ZPL counts in their dots.
bool isPrinterResolution(float dpi);
constexpr const char* kPrinterResolutions = "203, 300 or 600";

// ^XA, the label's width and length in dots, the graphic field at the
// label's origin, one row of hex digits per line, ^XZ.
std::string zplLabel(const BitRows& rows);

// The label of the bitmap written to out.
bool writeZpl(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error);

#endif
