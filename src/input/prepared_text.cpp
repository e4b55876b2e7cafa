#include "input/prepared_text.h"

#include "encoder/encode_symbol.h"
#include "encoder/symbol_bytes.h"

#include <cstdlib>
#include <cstring>

char* encodePreparedText(char* preparedText, bool gs1) {
    if (preparedText == nullptr) return nullptr;
    size_t length = std::strlen(preparedText);
    if (length == 0 || length > static_cast<size_t>(kMaxPreparedLength)) {
        std::free(preparedText);
        return nullptr;
    }
    return encodeSymbol(preparedText, gs1);
}
