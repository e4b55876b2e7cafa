#include "label/gs1_geometry_findings.h"

#include "gs1/gs1_geometry.h"

namespace kvra2 {

namespace {

void addWarnings(std::vector<std::string> warnings, FindingKind kind, Diagnostics& diagnostics) {
    for (std::string& warning : warnings) diagnostics.push_back({true, std::move(warning), kind});
}

}  // namespace

void addGs1SizeWarnings(const SymbolGeometry& g, Diagnostics& diagnostics) {
    addWarnings(gs1SizeWarnings({g.moduleWidth, g.barHeight, g.marginX, g.marginX, 0.0}), FindingKind::Gs1Size,
                diagnostics);
}

void addGs1LengthWarnings(const SymbolDescription& symbol, Diagnostics& diagnostics) {
    addWarnings(gs1LengthWarnings(symbol.widthMm), FindingKind::Gs1Length, diagnostics);
}

}  // namespace kvra2
