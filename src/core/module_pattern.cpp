#include "core/module_pattern.h"

#include "encoder/encode_symbol.h"
#include "input/escapes.h"
#include "input/gs1_data.h"

namespace kvra2 {

std::size_t prepareText(const char* dataText, bool gs1, char (&room)[kPreparedTextRoom], bool escapes) {
    if (gs1) return parseGs1DataInto(dataText, room, kPreparedTextRoom);
    if (escapes) return expandEscapesInto(dataText, room, kPreparedTextRoom);
    std::size_t length = 0;
    while (length < kPreparedTextRoom && dataText[length] != '\0') {
        room[length] = dataText[length];
        ++length;
    }
    return length;
}

namespace {

char* patternOf(const char* text, bool gs1) {
    if (text == nullptr || text[0] == '\0') return nullptr;
    char prepared[kPreparedTextRoom];
    return encodeSymbol(prepared, prepareText(text, gs1, prepared), gs1);
}

}  // namespace

char* patternFromText(const char* text) { return patternOf(text, false); }

char* patternFromGs1Data(const char* dataText) { return patternOf(dataText, true); }

}  // namespace kvra2
