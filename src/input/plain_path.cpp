#include "input/plain_path.h"

#include "input/escapes.h"
#include "input/prepared_text.h"

char* patternFromText(const char* text) {
    if (text == nullptr || text[0] == '\0') return nullptr;
    return encodePreparedText(expandEscapes(text), false);
}
