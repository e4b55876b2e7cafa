#include "core/module_pattern.h"

#include "encoder/encode_symbol.h"
#include "input/escapes.h"
#include "input/gs1_data.h"

char* patternFromText(const char* text) {
    if (text == nullptr || text[0] == '\0') return nullptr;
    return encodeSymbol(expandEscapes(text), false);
}

char* patternFromGs1Data(const char* dataText) {
    if (dataText == nullptr || dataText[0] == '\0') return nullptr;
    return encodeSymbol(parseGs1Data(dataText), true);
}
