// Conversion of multibyte texts to UTF-16, as Windows' MultiByteToWideChar
// does it, over iconv.
//
// CP_ACP and CP_THREAD_ACP read the text in the calling thread's locale
// character set; where that is plain ASCII (the "C" locale) the text is read
// as Windows-1252, so that every byte stands for a character. CP_UTF8 reads
// UTF-8; any other code page number N is iconv's "CP<N>". A byte sequence
// that cannot be converted becomes U+FFFD, unless MB_ERR_INVALID_CHARS is
// given, which makes the call fail.
#ifndef KVRA2_PLATFORM_TEXT_CONVERSION_H
#define KVRA2_PLATFORM_TEXT_CONVERSION_H

#include "windows_types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;

constexpr unsigned long MB_PRECOMPOSED = 0x01;
constexpr unsigned long MB_ERR_INVALID_CHARS = 0x08;

// Exported under its Windows name, as part of the platform library's
// surface, so that code written for Windows calls it unchanged.
extern "C" {
// byteCount -1 converts up to and including the terminating NUL. outCount 0
// returns the number of UTF-16 units needed without writing. Returns the
// number of units written, or 0 on failure (absent text, byteCount 0 or
// below -1, a too small output buffer, an unknown code page).
GDIPLUS_STANDIN_API int MultiByteToWideChar(UINT codePage, unsigned long flags, const char* text, int byteCount,
                                            WCHAR* out, int outCount);
}

#endif
