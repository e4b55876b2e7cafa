// GS1's size rules for GS1-128, measured on what the tool draws: warnings
// only, since applications differ in what they need. The margins left and
// right of the bars are the quiet zones.
#ifndef KVRA2_GS1_GEOMETRY_FINDINGS_H
#define KVRA2_GS1_GEOMETRY_FINDINGS_H

#include "core/kvra2_core.h"
#include "label/findings.h"

namespace kvra2 {

// Module width, bar height and quiet zones: alike for every label of a run,
// so said once.
void addGs1SizeWarnings(const SymbolGeometry& geometry, Diagnostics& diagnostics);

// The symbol's length with its quiet zones, which its data decides.
void addGs1LengthWarnings(const SymbolDescription& symbol, Diagnostics& diagnostics);

}  // namespace kvra2

#endif
