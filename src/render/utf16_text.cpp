#include "render/utf16_text.h"

#include <text_conversion.h>

#include <cstring>

std::u16string toPlatformText(const char* text) {
    // A multibyte text hardly ever gives more UTF-16 units than it has
    // bytes, so one conversion into a buffer of that size usually does;
    // only when it does not is the size asked for first.
    int capacity = static_cast<int>(std::strlen(text)) + 1;
    std::u16string converted(static_cast<size_t>(capacity), u'\0');
    int written = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, converted.data(), capacity);
    if (written <= 0) {
        capacity = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
        if (capacity <= 0) return std::u16string();
        converted.assign(static_cast<size_t>(capacity), u'\0');
        written = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, converted.data(), capacity);
        if (written <= 0) return std::u16string();
    }
    converted.resize(static_cast<size_t>(written - 1));  // without the terminator
    return converted;
}
