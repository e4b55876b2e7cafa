// Module strings straight from a text: the input step, then the encoder.
#ifndef KVRA2_MODULE_PATTERN_H
#define KVRA2_MODULE_PATTERN_H

#include "encoder/symbol_bytes.h"

#include <cstddef>

namespace kvra2 {

// Room for the prepared text of any data text as far as it matters: the
// longest text the encoder takes and one byte more, which marks a text too
// long whatever its real length.
constexpr std::size_t kPreparedTextRoom = kMaxPreparedLength + 1;

// Writes the prepared text of a data text (bracketed GS1 notation with gs1
// set, plain notation with escapes otherwise, or byte for byte without
// escapes) into room and returns its length, kPreparedTextRoom for any text
// too long to encode.
std::size_t prepareText(const char* dataText, bool gs1, char (&room)[kPreparedTextRoom], bool escapes = true);

// Module string of a text in plain notation, or null for a null or empty
// text, a prepared text that is empty or longer than 100 bytes, or no memory.
// The module string is the one allocation.
char* patternFromText(const char* text);

// GS1-128 module string of a data text in bracketed notation, or null.
char* patternFromGs1Data(const char* dataText);

}  // namespace kvra2

#endif
