// The symbol's sizes in millimetres: margins round the bars, the text band
// under them, the text line's place.
#ifndef KVRA2_SYMBOL_LAYOUT_H
#define KVRA2_SYMBOL_LAYOUT_H

#include "core/symbol_description.h"
#include "core/symbol_request.h"

namespace kvra2 {

// Fills in everything but the modules, from symbol.moduleCount.
void layOutSymbol(const SymbolRequest& request, SymbolDescription& symbol);

// The line at another size, its band and the symbol's height with it, as
// a request of that size would have laid it out; the bars stay.
void resizeTextLine(SymbolDescription& symbol, float emSize);

// No line and no band for it, as a request without a line gives.
void removeTextLine(SymbolDescription& symbol);

}  // namespace kvra2

#endif
