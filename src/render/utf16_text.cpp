#include "render/utf16_text.h"

#include <text_conversion.h>

std::u16string toPlatformText(const char* text) {
    int needed = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
    if (needed <= 0) return std::u16string();
    std::u16string converted(static_cast<size_t>(needed), u'\0');
    int written = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, converted.data(), needed);
    if (written <= 0) return std::u16string();
    converted.resize(static_cast<size_t>(written - 1));  // without the terminator
    return converted;
}
