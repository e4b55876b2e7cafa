#include "job/snap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;

}  // namespace

SnappedWidth snapModuleWidth(float moduleWidth, float dpi) {
    double dots = std::max(1.0, std::floor(moduleWidth * static_cast<double>(dpi) / kMillimetresPerInch + 0.5));
    return {dots, static_cast<float>(dots * kMillimetresPerInch / dpi)};
}
