#include "messages/printable_text.h"

#include <cstdio>

namespace kvra2 {

std::size_t escapeByte(unsigned char byte, char (&escape)[8]) {
    if (byte >= 0x20 && byte < 0x7F) {
        escape[0] = static_cast<char>(byte);
        return 1;
    }
    const char* named = byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : byte == '\t' ? "\\t" : nullptr;
    if (named != nullptr) {
        escape[0] = named[0];
        escape[1] = named[1];
        return 2;
    }
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    return 4;
}

std::string printableText(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    char escape[8];
    for (char c : bytes) shown.append(escape, escapeByte(static_cast<unsigned char>(c), escape));
    return shown;
}

}  // namespace kvra2
