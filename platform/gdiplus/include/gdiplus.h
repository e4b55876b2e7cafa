// Graphics platform for the barcode renderer: GDI+'s flat API (extern "C",
// GDI+ names and signatures) and the inline wrapper classes a GDI+ host
// knows, over 32-bit ARGB bitmaps in memory, FreeType glyphs, fontconfig
// family lookup and libpng encoding. Including this header gives the whole
// API; the parts below hold one concern each.
//
// Call GdiplusStartup before creating any object; until then creation
// functions return GdiplusNotInitialized. Every function given an absent
// (null) object does nothing and returns InvalidParameter.
// Text is UTF-16 (WCHAR is char16_t: write literals as u"...").
#ifndef KVRA2_PLATFORM_GDIPLUS_H
#define KVRA2_PLATFORM_GDIPLUS_H

#include "gdiplus_base.h"
#include "gdiplus_brush.h"
#include "gdiplus_color.h"
#include "gdiplus_flat.h"
#include "gdiplus_font.h"
#include "gdiplus_graphics.h"
#include "gdiplus_image.h"
#include "gdiplus_native.h"
#include "gdiplus_structs.h"
#include "gdiplus_types.h"

// GDI+ hosts name the pixel formats without the namespace.
using Gdiplus::PixelFormat24bppRGB;
using Gdiplus::PixelFormat32bppARGB;
using Gdiplus::PixelFormat32bppPARGB;
using Gdiplus::PixelFormat32bppRGB;
using Gdiplus::PixelFormatUndefined;

#endif
