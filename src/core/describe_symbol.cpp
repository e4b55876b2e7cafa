#include "core/describe_symbol.h"

#include "core/symbol_layout.h"
#include "encoder/encode_symbol.h"
#include "encoder/symbol_bytes.h"
#include "input/escapes.h"
#include "input/gs1_data.h"

#include <cstring>

namespace {

char* preparedTextOf(const SymbolRequest& request) {
    return request.gs1 ? parseGs1Data(request.data) : expandEscapes(request.data);
}

// The failure a prepared text will meet in the encoder, if any.
SymbolFailure lengthFailureOf(const char* prepared) {
    std::size_t length = std::strlen(prepared);
    if (length == 0) return SymbolFailure::NothingToEncode;
    if (length > static_cast<std::size_t>(kMaxPreparedLength)) return SymbolFailure::TooLong;
    return SymbolFailure::None;
}

}  // namespace

SymbolDescription describeSymbol(const SymbolRequest& request) {
    SymbolDescription symbol;
    if (request.data[0] == '\0') {
        symbol.failure = SymbolFailure::EmptyData;
        return symbol;
    }
    char* prepared = preparedTextOf(request);
    if (prepared == nullptr) {
        symbol.failure = SymbolFailure::NoMemory;
        return symbol;
    }
    symbol.failure = lengthFailureOf(prepared);
    if (symbol.failure != SymbolFailure::None) {
        std::free(prepared);
        return symbol;
    }
    symbol.modules.reset(encodeSymbol(prepared, request.gs1));
    if (!symbol.modules) {
        symbol.failure = SymbolFailure::NoMemory;
        return symbol;
    }
    symbol.moduleCount = static_cast<int>(std::strlen(symbol.modules.get()));
    layOutSymbol(request, symbol);
    return symbol;
}
