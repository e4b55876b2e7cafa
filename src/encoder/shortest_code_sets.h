// The shortest Code 128 symbol of a prepared text: the code sets A, B and C,
// SHIFT, FNC4 before one byte and FNC4 FNC4 for a run of bytes of 128 and
// more, chosen by a shortest path over the text instead of by look-ahead
// rules. Never more symbol characters than the rules of encodeSymbol.
#ifndef KVRA2_SHORTEST_CODE_SETS_H
#define KVRA2_SHORTEST_CODE_SETS_H

#include <cstddef>

namespace kvra2 {

// As encodeSymbol (encode_symbol.h): the module string, malloc'ed at its
// exact size, or null for a null text, a length of 0 or over 100, or no
// memory. With gs1 set, FNC1 follows the start character.
char* encodeShortestSymbol(const char* preparedText, std::size_t length, bool gs1);

}  // namespace kvra2

#endif
