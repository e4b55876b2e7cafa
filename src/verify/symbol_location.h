// Where a Code 128 symbol lies in an image, in any orientation: its axis
// (the line its bars are read along) and which way is across its bars.
// ZXing-C++ finds it; every measurement after that is ours.
#ifndef KVRA2_SYMBOL_LOCATION_H
#define KVRA2_SYMBOL_LOCATION_H

#include "verify/aperture_profile.h"

#include <optional>

namespace kvra2 {

struct SymbolAxis {
    Point start;        // one end of the symbol, image pixels
    Point end;          // the other
    Point across;       // unit vector along the bars
    double spread = 0;  // how far apart the rows ZXing read were, pixels
};

std::optional<SymbolAxis> locateSymbol(const ReflectanceImage& image);

}  // namespace kvra2

#endif
