// GDI+'s flat API: extern "C" functions with GDI+'s names and signatures,
// the ones the wrapper classes call and the start-up pair.
#ifndef KVRA2_PLATFORM_GDIPLUS_FLAT_H
#define KVRA2_PLATFORM_GDIPLUS_FLAT_H

#include <cstddef>

#include "gdiplus_native.h"
#include "gdiplus_structs.h"
#include "gdiplus_types.h"

namespace Gdiplus {

namespace DllExports {
extern "C" {

GDIPLUS_STANDIN_API void* GdipAlloc(std::size_t size);
GDIPLUS_STANDIN_API void GdipFree(void* ptr);

GDIPLUS_STANDIN_API GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format,
                                                       BYTE* scan0, GpBitmap** bitmap);
GDIPLUS_STANDIN_API GpStatus GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
GDIPLUS_STANDIN_API GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
GDIPLUS_STANDIN_API GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
GDIPLUS_STANDIN_API GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                                                BitmapData* lockedBitmapData);
GDIPLUS_STANDIN_API GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData);

GDIPLUS_STANDIN_API GpStatus GdipDisposeImage(GpImage* image);
GDIPLUS_STANDIN_API GpStatus GdipCloneImage(GpImage* image, GpImage** cloneImage);
GDIPLUS_STANDIN_API GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GDIPLUS_STANDIN_API GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
GDIPLUS_STANDIN_API GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
GDIPLUS_STANDIN_API GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
GDIPLUS_STANDIN_API GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);

GDIPLUS_STANDIN_API GpStatus GdipGetImageEncodersSize(UINT* numEncoders, UINT* size);
GDIPLUS_STANDIN_API GpStatus GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);
GDIPLUS_STANDIN_API GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                                                 const EncoderParameters* encoderParams);

GDIPLUS_STANDIN_API GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GDIPLUS_STANDIN_API GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GDIPLUS_STANDIN_API GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
GDIPLUS_STANDIN_API GpStatus GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
GDIPLUS_STANDIN_API GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode smoothingMode);
GDIPLUS_STANDIN_API GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* smoothingMode);
GDIPLUS_STANDIN_API GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode);
GDIPLUS_STANDIN_API GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode);
GDIPLUS_STANDIN_API GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                                               REAL height);
GDIPLUS_STANDIN_API GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                                                INT height);
GDIPLUS_STANDIN_API GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                            const RectF* layoutRect, const GpStringFormat* stringFormat,
                                            const GpBrush* brush);
GDIPLUS_STANDIN_API GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length,
                                               const GpFont* font, const RectF* layoutRect,
                                               const GpStringFormat* stringFormat, RectF* boundingBox,
                                               INT* codepointsFitted, INT* linesFilled);

GDIPLUS_STANDIN_API GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GDIPLUS_STANDIN_API GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
GDIPLUS_STANDIN_API GpStatus GdipDeleteBrush(GpBrush* brush);

GDIPLUS_STANDIN_API GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                                          GpFontFamily** fontFamily);
// Private collections: faces added from memory, which must stay valid and
// unchanged until the collection is deleted; fonts made from its families
// must be deleted before it. No fontconfig is asked for their families.
GDIPLUS_STANDIN_API GpStatus GdipNewPrivateFontCollection(GpFontCollection** fontCollection);
GDIPLUS_STANDIN_API GpStatus GdipDeletePrivateFontCollection(GpFontCollection** fontCollection);
GDIPLUS_STANDIN_API GpStatus GdipPrivateAddMemoryFont(GpFontCollection* fontCollection, const void* memory, INT length);
GDIPLUS_STANDIN_API GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily);
GDIPLUS_STANDIN_API GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], LANGID language);
GDIPLUS_STANDIN_API GpStatus GdipDeleteFontFamily(GpFontFamily* fontFamily);
GDIPLUS_STANDIN_API GpStatus GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, Unit unit,
                                            GpFont** font);
GDIPLUS_STANDIN_API GpStatus GdipGetFontSize(GpFont* font, REAL* size);
GDIPLUS_STANDIN_API GpStatus GdipGetFontUnit(GpFont* font, Unit* unit);
GDIPLUS_STANDIN_API GpStatus GdipGetFontStyle(GpFont* font, INT* style);
GDIPLUS_STANDIN_API GpStatus GdipDeleteFont(GpFont* font);

}  // extern "C"
}  // namespace DllExports

extern "C" {
// Versions 1 to 3 are accepted. Startups are counted; the last shutdown
// releases the font caches.
GDIPLUS_STANDIN_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                          GdiplusStartupOutput* output);
GDIPLUS_STANDIN_API void GdiplusShutdown(ULONG_PTR token);
}

}  // namespace Gdiplus

#endif
