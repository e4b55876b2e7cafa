// Lengths on a printer's grid of dots: what a whole number of dots measures
// in millimetres, chosen so that the library's single-precision layout and
// the renderer's pixel arithmetic land every edge on the dot it names.
#ifndef KVRA2_SNAP_H
#define KVRA2_SNAP_H

#include "core/kvra2_core.h"

namespace kvra2 {

// The length in dots at dpi, not rounded.
double dotsIn(double mm, float dpi);

// The nearest whole number of dots, at least atLeast.
double nearestDots(double mm, float dpi, double atLeast);

// The millimetres of a whole number of dots, a hair long (about one part in
// a million), so that a size truncated to pixels keeps its last dot and no
// edge moves by more than a thousandth of a dot.
float millimetresOfDots(double dots, float dpi);

// A request's geometry in whole dots at dpi: module width, margins, bar
// height and the text band (its em size adjusted to fill whole dots).
struct DotGeometry {
    double module;
    double marginX;
    double marginY;
    double barHeight;
    double textBand;  // 0 without a text line
};

// Writes the dots back into the request in millimetres (and points).
void applyDotGeometry(SymbolRequest& request, const DotGeometry& dots, float dpi);

}  // namespace kvra2

#endif
