// Whether the text line stays inside the bitmap: the platform measures the
// pixels the line's glyphs would cover, from the glyphs it draws them with,
// so nothing is drawn to find out.
#ifndef KVRA2_TEXT_LINE_FIT_H
#define KVRA2_TEXT_LINE_FIT_H

#include "core/symbol_description.h"
#include "render/symbol_bitmap.h"

namespace kvra2 {

// True when no pixel the line's glyphs touch at dpi lies right of the
// bitmap renderSymbolBitmap makes of symbol with options (also when there
// is no line or no font, or the platform does not draw the line at all).
// Memory running out throws std::bad_alloc.
bool textLineFitsWidth(const SymbolDescription& symbol, float dpi, const RasterOptions& options = RasterOptions());

}  // namespace kvra2

#endif
