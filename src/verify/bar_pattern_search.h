// Where a Code 128 symbol lies, from the image alone: lines in twelve
// directions (one within 7.5 degrees of any symbol's axis) cut into
// light and dark runs; a run of at least a symbol's bars between light
// stretches wider than any space of it, whose bar-and-space pairs span
// whole modules; the same run again on the neighbouring lines, the most
// bars over them winning. No decoder is asked, so a symbol found this way
// may be too faulty to read and is still measured.
#ifndef KVRA2_BAR_PATTERN_SEARCH_H
#define KVRA2_BAR_PATTERN_SEARCH_H

#include "verify/symbol_location.h"

#include <cstddef>
#include <optional>

namespace kvra2 {

struct PatternSearch {
    std::optional<SymbolAxis> axis;  // with modulePixels, the bars' span as spread
    std::size_t samples = 0;         // reflectances read, at most kPatternSamples
};

PatternSearch findBarPattern(const ReflectanceImage& image);

}  // namespace kvra2

#endif
