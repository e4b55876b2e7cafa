// Where the text line lies under the bars: left under the first bar,
// centred under the bars (the default) or flush with the last bar, and
// how far below them. The exports keep their own placement and never
// come here.
#ifndef KVRA2_TEXT_PLACEMENT_H
#define KVRA2_TEXT_PLACEMENT_H

#include "core/kvra2_core.h"
#include "label/label_request.h"

#include <optional>

namespace kvra2 {

// The pixels the line's glyphs cover at dpi, in millimetres from the
// symbol's left edge; nothing without a line, a font or a measure.
// Memory running out throws std::bad_alloc.
struct TextInk {
    double left;
    double width;
    double top;  // from the symbol's top edge
    double height;
};
std::optional<TextInk> measureTextInk(const SymbolDescription& symbol, float dpi, const RasterOptions& options);

// Moves the line to the request's alignment, its ink measured at the
// request's dpi; a line laid out in whole dots starts on a whole dot.
void alignTextLine(const LabelRequest& request, SymbolDescription& symbol);

// True when the line's ink lies within the symbol's width, quiet zones
// included, where it is placed, one module clear of either edge.
bool textLineInside(const LabelRequest& request, const SymbolDescription& symbol);

// Moves the line to the request's gap below the bars; the symbol grows by
// as much as the gap exceeds the layout's, so the bottom margin stays.
void applyTextGap(const LabelRequest& request, SymbolDescription& symbol);

}  // namespace kvra2

#endif
