#include "job/gs1_geometry_findings.h"

#include "gs1/gs1_geometry.h"

namespace {

void addWarnings(std::vector<std::string> warnings, Diagnostics& diagnostics) {
    for (std::string& warning : warnings) diagnostics.push_back({true, std::move(warning)});
}

}  // namespace

void addGs1SizeWarnings(const SymbolGeometry& g, Diagnostics& diagnostics) {
    addWarnings(gs1SizeWarnings({g.moduleWidth, g.barHeight, g.marginX, g.marginX, 0.0}), diagnostics);
}

void addGs1LengthWarnings(const SymbolDescription& symbol, Diagnostics& diagnostics) {
    addWarnings(gs1LengthWarnings(symbol.widthMm), diagnostics);
}
