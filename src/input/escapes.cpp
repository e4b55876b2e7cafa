#include "input/escapes.h"

#include "encoder/symbol_bytes.h"

#include <cstdlib>
#include <cstring>

namespace kvra2 {

namespace {

constexpr int kEscapeFnc1 = 999;

bool isSpaceByte(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads exactly three bytes the way a decimal text-to-integer conversion
// would: leading white space, one optional sign, then digits up to the
// first non-digit. No digit gives 0.
int readThreeDigitValue(const char* bytes) {
    int i = 0;
    while (i < 3 && isSpaceByte(bytes[i])) ++i;
    bool negative = false;
    if (i < 3 && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
    int value = 0;
    for (; i < 3 && bytes[i] >= '0' && bytes[i] <= '9'; ++i) value = value * 10 + (bytes[i] - '0');
    return negative ? -value : value;
}

}  // namespace

std::size_t expandEscapesInto(const char* text, char* room, std::size_t capacity) {
    std::size_t written = 0;
    std::size_t i = 0;
    // An escape reads three bytes behind its tilde; the terminator ends the
    // text before any of them would be read past it.
    while (text[i] != '\0' && written < capacity) {
        if (text[i] != '~' || text[i + 1] == '\0' || text[i + 2] == '\0' || text[i + 3] == '\0') {
            room[written++] = text[i++];
            continue;
        }
        int value = readThreeDigitValue(text + i + 1);
        if (value >= 1 && value <= 127)
            room[written++] = static_cast<char>(value);
        else if (value == kEscapeFnc1)
            room[written++] = static_cast<char>(kFnc1);
        i += 4;
    }
    return written;
}

char* expandEscapes(const char* text) {
    // Expansion never lengthens a text.
    std::size_t length = std::strlen(text);
    auto* prepared = static_cast<char*>(std::malloc(length + 1));
    if (prepared == nullptr) return nullptr;
    prepared[expandEscapesInto(text, prepared, length)] = '\0';
    return prepared;
}

}  // namespace kvra2
