// Encodes a request and lays the symbol out in millimetres. Reentrant: reads
// nothing but the request.
#ifndef KVRA2_DESCRIBE_SYMBOL_H
#define KVRA2_DESCRIBE_SYMBOL_H

#include "core/symbol_description.h"
#include "core/symbol_request.h"

#include <cstddef>

namespace kvra2 {

SymbolDescription describeSymbol(const SymbolRequest& request);

// The same for a text already prepared (FNC1 as byte 134), such as a GS1
// label's element strings: encoded by the request's code set choice and
// laid out by its geometry; the request's data is only the text line.
SymbolDescription describePreparedSymbol(const SymbolRequest& request, const char* prepared, std::size_t length);

}  // namespace kvra2

#endif
