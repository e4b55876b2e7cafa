// Whether the text line stays inside the bitmap: the platform offers no
// text measuring, so the line is drawn the way the bitmap draws it, onto
// a wider scratch bitmap, and the ink past the right edge looked for.
#ifndef KVRA2_TEXT_LINE_FIT_H
#define KVRA2_TEXT_LINE_FIT_H

#include "core/symbol_description.h"
#include "render/symbol_bitmap.h"

// True when no pixel the line's glyphs touch at dpi lies right of the
// bitmap renderSymbolBitmap makes of symbol with options (also when there
// is no line or no font). Ink further right than the bitmap is wide again, behind a run
// of blanks, is not seen.
bool textLineFitsWidth(const SymbolDescription& symbol, float dpi, const RasterOptions& options = RasterOptions());

#endif
