#include "gs1/gs1_geometry.h"

#include <cstdio>

namespace kvra2 {

namespace {

std::string millimetres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f mm", value);
    return text;
}

// Lengths a tool has rounded to whole printer dots in single precision
// differ from the exact product in the last digits: such a difference is no
// finding.
constexpr double kMeasuringTolerance = 1e-4;  // mm

void quietZone(const char* side, double width, double moduleWidth, std::vector<std::string>& warnings) {
    double least = kGs1_128QuietZoneModules * moduleWidth;
    if (width < least - kMeasuringTolerance) {
        warnings.push_back(std::string(side) + " quiet zone " + millimetres(width) + " is below GS1's 10 X (" +
                           millimetres(least) + ")");
    }
}

}  // namespace

std::vector<std::string> gs1SizeWarnings(const Gs1SymbolGeometry& g) {
    std::vector<std::string> warnings;
    if (g.moduleWidth < kGs1_128SmallestModule - kMeasuringTolerance) {
        warnings.push_back("module width " + millimetres(g.moduleWidth) + " is below GS1's minimum of " +
                           millimetres(kGs1_128SmallestModule) + " for GS1-128");
    } else if (g.moduleWidth > kGs1_128LargestModule + kMeasuringTolerance) {
        warnings.push_back("module width " + millimetres(g.moduleWidth) + " is above GS1's maximum of " +
                           millimetres(kGs1_128LargestModule) + " for GS1-128");
    }
    if (g.barHeight < kGs1_128LowestBars - kMeasuringTolerance) {
        warnings.push_back("bar height " + millimetres(g.barHeight) + " is below GS1's minimum of " +
                           millimetres(kGs1_128LowestBars) + " for GS1-128");
    }
    quietZone("left", g.quietZoneLeft, g.moduleWidth, warnings);
    quietZone("right", g.quietZoneRight, g.moduleWidth, warnings);
    return warnings;
}

std::vector<std::string> gs1LengthWarnings(double totalWidth) {
    std::vector<std::string> warnings;
    if (totalWidth > kGs1_128LongestSymbol + kMeasuringTolerance) {
        warnings.push_back("the symbol with its quiet zones is " + millimetres(totalWidth) +
                           " long, above GS1's maximum of " + millimetres(kGs1_128LongestSymbol) + " for GS1-128");
    }
    return warnings;
}

std::vector<std::string> gs1GeometryWarnings(const Gs1SymbolGeometry& g) {
    std::vector<std::string> warnings = gs1SizeWarnings(g);
    for (std::string& warning : gs1LengthWarnings(g.totalWidth)) warnings.push_back(std::move(warning));
    return warnings;
}

}  // namespace kvra2
