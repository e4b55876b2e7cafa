// Encodes a request and lays the symbol out in millimetres. Reentrant: reads
// nothing but the request.
#ifndef KVRA2_DESCRIBE_SYMBOL_H
#define KVRA2_DESCRIBE_SYMBOL_H

#include "core/symbol_description.h"
#include "core/symbol_request.h"

namespace kvra2 {

SymbolDescription describeSymbol(const SymbolRequest& request);

}  // namespace kvra2

#endif
