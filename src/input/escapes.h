#ifndef KVRA2_ESCAPES_H
#define KVRA2_ESCAPES_H

#include <cstddef>

namespace kvra2 {

// Expands tilde escapes ('~' and three bytes read as a decimal number:
// 1 to 127 a byte, 999 FNC1, anything else nothing) into room for capacity
// bytes, and returns how many it wrote. It stops once the room is full: a
// caller that only encodes gives room for one byte more than the encoder
// takes, and a text that fills it is too long whatever follows. Nothing is
// allocated and no terminator written.
std::size_t expandEscapesInto(const char* text, char* room, std::size_t capacity);

// The whole prepared text, newly malloc'ed and terminated (the caller frees
// it), or null when no memory can be had.
char* expandEscapes(const char* text);

}  // namespace kvra2

#endif
