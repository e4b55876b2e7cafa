#ifndef KVRA2_ENCODE_SYMBOL_H
#define KVRA2_ENCODE_SYMBOL_H

#include <cstddef>

namespace kvra2 {

// Encodes a prepared text of 1 to 100 bytes (kMaxPreparedLength) as a
// Code 128 symbol and returns its module string, malloc'ed at its exact
// size (the caller frees it); the symbol characters are worked out on the
// stack, so this is the one allocation. The text is only read. Returns
// null for a null text, for a length of 0 or over 100, and when no memory
// can be had. With gs1 set, FNC1 follows the start character.
char* encodeSymbol(const char* preparedText, std::size_t length, bool gs1);

// The same for a malloc'ed, terminated prepared text that it takes over:
// freed on every path.
char* encodeSymbol(char* preparedText, bool gs1);

}  // namespace kvra2

#endif
