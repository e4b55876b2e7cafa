#include "render/utf16_text.h"

#include <text_conversion.h>

namespace {

// The converted text including its terminator, or 0 when it fails or does
// not fit.
int convertInto(const char* text, char16_t* out, int capacity) {
    return MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, out, capacity);
}

}  // namespace

void toPlatformText(const char* text, PlatformText* converted) {
    converted->units = u"";
    converted->length = 0;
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
