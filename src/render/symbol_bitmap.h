#ifndef KVRA2_SYMBOL_BITMAP_H
#define KVRA2_SYMBOL_BITMAP_H

#include "core/symbol_description.h"

namespace Gdiplus {
class Bitmap;
}

// The bitmap of a described symbol at dpi: white ground, one black
// rectangle per bar, and the text line below when the description has one.
// A bitmap the platform refuses is still returned, without an image and
// with the platform's status; null when the description holds no symbol or
// no memory can be had for the object.
Gdiplus::Bitmap* renderSymbolBitmap(const SymbolDescription& symbol, float dpi);

#endif
