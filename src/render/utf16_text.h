#ifndef KVRA2_UTF16_TEXT_H
#define KVRA2_UTF16_TEXT_H

#include "core/text_charset.h"

#include <string>

namespace kvra2 {

// A text setting as the graphics platform takes it: converted from the
// calling thread's ANSI code page, or from Latin-1 where the text is
// known to be that. The settings' texts (at most 99 bytes) convert in
// place, since a multibyte text gives no more UTF-16 units than it has
// bytes; only a conversion that does not fit takes heap memory.
struct PlatformText {
    static constexpr int kInPlaceUnits = 128;
    char16_t inPlace[kInPlaceUnits];
    std::u16string onHeap;
    const char16_t* units = u"";  // NUL-terminated
    int length = 0;               // before the terminator
};

// Empty when the conversion fails.
void toPlatformText(const char* text, PlatformText* converted);
void toPlatformText(const char* text, TextCharset charset, PlatformText* converted);

}  // namespace kvra2

#endif
