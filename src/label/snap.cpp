#include "label/snap.h"

#include <algorithm>
#include <cmath>

namespace kvra2 {

namespace {

// Long enough to survive two roundings to single precision (2^-24 each)
// and still leave the product above the whole number of dots.
constexpr double kHairLonger = 1.0 + 1.0 / (1 << 20);

}  // namespace

double dotsIn(double mm, float dpi) { return mm * dpi / kMillimetresPerInch; }

double nearestDots(double mm, float dpi, double atLeast) {
    return std::max(atLeast, std::floor(dotsIn(mm, dpi) + 0.5));
}

// The library's own inch (25.4 in single precision) is what its pixel sizes
// divide by, so it is the one to multiply by here.
float millimetresOfDots(double dots, float dpi) {
    return static_cast<float>(dots * kMillimetresPerInch / dpi * kHairLonger);
}

void applyDotGeometry(SymbolRequest& request, const DotGeometry& dots, float dpi) {
    SymbolGeometry& g = request.geometry;
    g.moduleWidth = millimetresOfDots(dots.module, dpi);
    g.marginX = millimetresOfDots(dots.marginX, dpi);
    g.marginY = millimetresOfDots(dots.marginY, dpi);
    g.barHeight = millimetresOfDots(dots.barHeight, dpi);
    if (dots.textBand > 0) {
        // The layout makes the band one em: em size in points = band / mm per point.
        request.textLine.size = static_cast<float>(millimetresOfDots(dots.textBand, dpi) / kMillimetresPerPoint);
    }
}

}  // namespace kvra2
