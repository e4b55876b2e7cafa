#include "core/describe_symbol.h"

#include "core/module_pattern.h"
#include "core/symbol_layout.h"
#include "encoder/encode_symbol.h"
#include "encoder/shortest_code_sets.h"
#include "encoder/symbol_bytes.h"

#include <cstring>

namespace kvra2 {

namespace {

// The failure a prepared text will meet in the encoder, if any.
SymbolFailure lengthFailureOf(std::size_t length) {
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
    // The prepared text lives on the stack: the module string is the one
    // allocation of the encoding.
    char prepared[kPreparedTextRoom];
    const std::size_t length = prepareText(request.data, request.gs1, prepared, request.escapes);
    return describePreparedSymbol(request, prepared, length);
}

SymbolDescription describePreparedSymbol(const SymbolRequest& request, const char* prepared, std::size_t length) {
    SymbolDescription symbol;
    symbol.failure = lengthFailureOf(length);
    if (symbol.failure != SymbolFailure::None) return symbol;
    symbol.modules.reset(request.shortest ? encodeShortestSymbol(prepared, length, request.gs1)
                                          : encodeSymbol(prepared, length, request.gs1));
    if (!symbol.modules) {
        symbol.failure = SymbolFailure::NoMemory;
        return symbol;
    }
    symbol.moduleCount = static_cast<int>(std::strlen(symbol.modules.get()));
    layOutSymbol(request, symbol);
    return symbol;
}

}  // namespace kvra2
