#include "render/utf16_text.h"

#include <text_conversion.h>

#include <cstring>

namespace kvra2 {

namespace {

// The converted text including its terminator, or 0 when it fails or does
// not fit.
int convertInto(const char* text, char16_t* out, int capacity) {
    return MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, out, capacity);
}

void fromThreadCodePage(const char* text, PlatformText* converted) {
    int written = convertInto(text, converted->inPlace, PlatformText::kInPlaceUnits);
    if (written > 0) {
        converted->units = converted->inPlace;
        converted->length = written - 1;
        return;
    }
    // Too long for the room in place: ask for the size first.
    int capacity = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
    if (capacity <= 0) return;
    converted->onHeap.assign(static_cast<size_t>(capacity), u'\0');
    written = convertInto(text, converted->onHeap.data(), capacity);
    if (written <= 0) return;
    converted->units = converted->onHeap.c_str();
    converted->length = written - 1;
}

// Each Latin-1 byte is the code point of the same number, and so one unit.
void fromLatin1(const char* text, PlatformText* converted) {
    const std::size_t length = std::strlen(text);
    char16_t* out = converted->inPlace;
    if (length >= static_cast<std::size_t>(PlatformText::kInPlaceUnits)) {
        converted->onHeap.assign(length + 1, u'\0');
        out = converted->onHeap.data();
    }
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(text[i]);
    out[length] = u'\0';
    converted->units = out;
    converted->length = static_cast<int>(length);
}

}  // namespace

void toPlatformText(const char* text, PlatformText* converted) {
    toPlatformText(text, TextCharset::ThreadCodePage, converted);
}

void toPlatformText(const char* text, TextCharset charset, PlatformText* converted) {
    converted->units = u"";
    converted->length = 0;
    if (charset == TextCharset::Latin1) {
        fromLatin1(text, converted);
    } else {
        fromThreadCodePage(text, converted);
    }
}

}  // namespace kvra2
