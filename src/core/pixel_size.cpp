#include "core/pixel_size.h"

#include "core/units.h"

#include <cmath>

namespace kvra2 {

namespace {

// Truncates toward zero after rounding to single precision. A size that is
// not finite or does not fit in an int is given as 0, which the platform
// refuses like any other empty bitmap.
int pixelsOf(double size) {
    float single = static_cast<float>(size);
    if (!std::isfinite(single) || single >= 2147483648.0f || single <= -2147483648.0f) return 0;
    return static_cast<int>(single);
}

}  // namespace

PixelSize pixelSizeAt(const SymbolDescription& symbol, float dpi) {
    PixelSize size;
    size.pixelsPerMm = dpi / kMillimetresPerInch;
    size.exactWidth = symbol.widthMm * size.pixelsPerMm;
    size.exactHeight = symbol.heightMm * size.pixelsPerMm;
    size.width = pixelsOf(size.exactWidth);
    size.height = pixelsOf(size.exactHeight);
    return size;
}

}  // namespace kvra2
