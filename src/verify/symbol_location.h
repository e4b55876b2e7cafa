// Where a Code 128 symbol lies in an image, in any orientation: its axis
// (the line its bars are read along) and which way is across its bars.
// ZXing-C++ finds it where it reads it (verify/bar_pattern_search.h finds
// it by its edges where it does not); every measurement after that is ours.
// An image larger than one search may hand the decoder is searched
// reduced, so a symbol in it must keep a few pixels a module at that scale.
#ifndef KVRA2_SYMBOL_LOCATION_H
#define KVRA2_SYMBOL_LOCATION_H

#include "verify/aperture_profile.h"

#include <cstddef>
#include <optional>

namespace kvra2 {

struct SymbolAxis {
    Point start;              // one end of the symbol, image pixels
    Point end;                // the other
    Point across;             // unit vector along the bars
    double spread = 0;        // how far apart the rows that saw it were, pixels
    double modulePixels = 0;  // X where the search estimates it, else 0
};

struct SymbolSearch {
    std::optional<SymbolAxis> axis;
    std::size_t decoderPixels = 0;  // handed to the decoder, over every search
};

SymbolSearch locateSymbol(const ReflectanceImage& image);

}  // namespace kvra2

#endif
