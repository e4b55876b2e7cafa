// GS1's rules for the size of a GS1-128 symbol on logistic labels (GS1's
// table of sizes for GS1-128): as warnings, each with the measured value
// beside the limit.
#ifndef KVRA2_GS1_GEOMETRY_H
#define KVRA2_GS1_GEOMETRY_H

#include <string>
#include <vector>

namespace kvra2 {

// All in millimetres.
struct Gs1SymbolGeometry {
    double moduleWidth;  // X, the narrowest bar
    double barHeight;
    double quietZoneLeft;
    double quietZoneRight;
    double totalWidth;  // bars and both quiet zones
};

constexpr double kGs1_128SmallestModule = 0.495;
constexpr double kGs1_128LargestModule = 1.016;
constexpr double kGs1_128LowestBars = 31.75;
constexpr double kGs1_128QuietZoneModules = 10.0;
constexpr double kGs1_128LongestSymbol = 165.10;

// One line per rule the geometry breaks; empty when it keeps them all.
std::vector<std::string> gs1GeometryWarnings(const Gs1SymbolGeometry& geometry);

// The same in two parts: the rules every symbol of a set of options meets
// or breaks alike (module width, bar height, quiet zones; totalWidth is not
// read), and the length, which depends on the data.
std::vector<std::string> gs1SizeWarnings(const Gs1SymbolGeometry& geometry);
std::vector<std::string> gs1LengthWarnings(double totalWidth);

}  // namespace kvra2

#endif
