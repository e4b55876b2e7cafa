#include "render/symbol_geometry.h"

#include <cmath>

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

BitmapSize bitmapSizeFor(int moduleCount, const SymbolLayout& layout, float dpi) {
    BitmapSize size;
    size.textBandHeight =
        layout.humanReadable ? static_cast<float>(layout.humanReadableSize * kMillimetresPerPoint) : 0.0f;
    size.pixelsPerMm = dpi / kMillimetresPerInch;
    size.widthMm = static_cast<float>(moduleCount * static_cast<double>(layout.moduleWidth) +
                                      static_cast<double>(layout.marginX) * 2);
    size.heightMm = static_cast<float>((static_cast<double>(layout.marginY) * 2 + layout.moduleHeight) +
                                       size.textBandHeight);
    size.widthPx = pixelsOf(size.widthMm * size.pixelsPerMm);
    size.heightPx = pixelsOf(size.heightMm * size.pixelsPerMm);
    return size;
}
