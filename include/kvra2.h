// Public interface of the kvra2 Code 128 / GS1-128 barcode library.
//
// All state is one process-wide settings record, filled through the
// accessors below; KVRA2createCode renders it, KVRA2bitpattern_code128
// encodes a caller's text without looking at the settings.
// What a producing function returns belongs to the caller: release the
// module string with free() and the bitmap with delete.
//
// Threads:
// - KVRA2bitpattern_code128 shares nothing: it may overlap any call,
//   itself included.
// - The settings are one record for the whole process. A run of setters
//   followed by the KVRA2createCode that renders them is one unit: no other
//   thread's setter may run between them (hold a lock of the host's own
//   around the unit). KVRA2createCode copies the settings before it draws,
//   so calls of it may overlap one another as long as no setter
//   (KVRA2resetToDefaults included) runs meanwhile.
// - The platform (Gdiplus) takes distinct objects on any thread at once;
//   one object, such as a returned bitmap, is used by one thread at a time.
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
