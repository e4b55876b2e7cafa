// A text line that fits the bitmap's width, quiet zones included, one
// module clear of either edge. With the request's fit on (the default, the
// tool's always) the size shrinks half a point at a time to the largest
// that fits, never below kSmallestFittedSize, with a warning that names it
// (its hint the size to ask for); where even that does not fit no line is
// drawn, with a warning. With the fit off the size is kept, with a warning
// when the line is cut.
#ifndef KVRA2_TEXT_FIT_H
#define KVRA2_TEXT_FIT_H

#include "core/kvra2_core.h"
#include "label/findings.h"
#include "label/label_request.h"

namespace kvra2 {

inline constexpr float kSmallestFittedSize = 6.0f;  // points
inline constexpr float kFittingStep = 0.5f;         // points

// The size tried step steps below given (step 0 is given itself): half
// points, each made a band of whole dots where the output is laid out in
// them.
float fittingSize(const LabelRequest& options, float given, int step);

// Measured at --dpi, for the SVG writer too.
void fitTextLine(const LabelRequest& options, SymbolDescription& symbol, Diagnostics& diagnostics);

}  // namespace kvra2

#endif
