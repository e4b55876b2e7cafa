// The formats a label is written in, numbered as the C interface numbers
// them (kvra2/request.h).
#ifndef KVRA2_OUTPUT_FORMAT_H
#define KVRA2_OUTPUT_FORMAT_H

namespace kvra2 {

enum class OutputFormat { Png = 1, Svg = 2, Pbm = 3, Zpl = 4, Pdf = 5, Eps = 6, Ps = 7 };

// PDF, EPS and PostScript: pages through cairo.
inline bool isCairoPage(OutputFormat format) {
    return format == OutputFormat::Pdf || format == OutputFormat::Eps || format == OutputFormat::Ps;
}

// SVG and cairo's pages: drawn from the description, no bitmap.
inline bool isVector(OutputFormat format) { return format == OutputFormat::Svg || isCairoPage(format); }

// PBM and ZPL: one bit a dot, ink or none.
inline bool isBilevel(OutputFormat format) { return format == OutputFormat::Pbm || format == OutputFormat::Zpl; }

}  // namespace kvra2

#endif
