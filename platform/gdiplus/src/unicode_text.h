// Conversions between UTF-16 (native byte order), UTF-8 and the character
// sets iconv knows.
#ifndef KVRA2_PLATFORM_UNICODE_TEXT_H
#define KVRA2_PLATFORM_UNICODE_TEXT_H

#include <cstddef>
#include <string>

namespace standin {

// False when the text holds an unpaired surrogate.
bool utf16ToUtf8(const char16_t* text, std::size_t length, std::string* out);

// Bytes in charset to UTF-16. A sequence iconv cannot convert becomes
// U+FFFD when replaceInvalid is set, and fails the conversion otherwise.
// False also when iconv does not know the charset.
bool toUtf16(const char* charset, const char* bytes, std::size_t length, bool replaceInvalid, std::u16string* out);

// The number of UTF-16 units before the first NUL.
std::size_t utf16Length(const char16_t* text);

}  // namespace standin

#endif
