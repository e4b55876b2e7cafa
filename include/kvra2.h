// Public interface of the kvra2 Code 128 / GS1-128 barcode library.
//
// All state is one process-wide settings record, filled through the
// accessors below; KVRA2createCode renders it, KVRA2bitpattern_code128
// encodes a caller's text without looking at the settings.
// What a producing function returns belongs to the caller: release the
// module string with free() and the bitmap with delete.
#ifndef KVRA2_H
#define KVRA2_H

#if defined(_WIN32)
#define KVRA2_API __declspec(dllexport)
#else
#define KVRA2_API __attribute__((visibility("default")))
#endif

namespace Gdiplus {
class Bitmap;
}

KVRA2_API Gdiplus::Bitmap* KVRA2createCode(float dpi);
KVRA2_API char* KVRA2bitpattern_code128(char* text);
KVRA2_API void KVRA2resetToDefaults();

KVRA2_API float KVRA2getModuleWidth();
KVRA2_API void KVRA2setModuleWidth(float moduleWidth);
KVRA2_API float KVRA2getModuleHeight();
KVRA2_API void KVRA2setModuleHeight(float moduleHeight);
KVRA2_API float KVRA2getMarginX();
KVRA2_API void KVRA2setMarginX(float marginX);
KVRA2_API float KVRA2getMarginY();
KVRA2_API void KVRA2setMarginY(float marginY);
KVRA2_API bool KVRA2getHumanReadable();
KVRA2_API void KVRA2setHumanReadable(bool humanReadable);
KVRA2_API float KVRA2getHumanReadableSize();
KVRA2_API void KVRA2setHumanReadableSize(float humanReadableSize);
KVRA2_API char* KVRA2getHumanReadableFont();
KVRA2_API void KVRA2setHumanReadableFont(char* fontFamily);
KVRA2_API char* KVRA2getDataToEncode();
KVRA2_API void KVRA2setDataToEncode(char* data);
KVRA2_API bool KVRA2getGs1();
KVRA2_API void KVRA2setGs1(bool gs1);

#endif
