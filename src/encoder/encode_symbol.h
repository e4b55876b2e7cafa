#ifndef KVRA2_ENCODE_SYMBOL_H
#define KVRA2_ENCODE_SYMBOL_H

// Encodes a prepared text of 1 to 100 bytes (kMaxPreparedLength) as a
// Code 128 symbol and returns its module string (malloc'ed, the caller
// frees it). Returns null for a null prepared text, for one that is empty
// or longer than 100 bytes, and when no memory can be had. Takes the
// prepared text over and frees it on every path. With gs1 set, FNC1
// follows the start character.
char* encodeSymbol(char* preparedText, bool gs1);

#endif
