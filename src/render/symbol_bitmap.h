#ifndef KVRA2_SYMBOL_BITMAP_H
#define KVRA2_SYMBOL_BITMAP_H

#include "render/symbol_geometry.h"

namespace Gdiplus {
class Bitmap;
}

// The bitmap of a module string at dpi: white ground, one black rectangle
// per bar, and the text line below when the layout asks for one (text is
// then the data as stored). A bitmap the platform refuses is still
// returned, without an image and with the platform's status; null only
// when no memory can be had for the object.
Gdiplus::Bitmap* renderSymbolBitmap(const char* modules, const SymbolLayout& layout, float dpi, const char* text,
                                    const char* fontFamily);

#endif
