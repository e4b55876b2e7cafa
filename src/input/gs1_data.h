#ifndef KVRA2_GS1_DATA_H
#define KVRA2_GS1_DATA_H

#include <cstddef>

namespace kvra2 {

// Prepared text of a data text in GS1 bracketed notation: identifiers of
// up to four bytes lose their parentheses, FNC1 follows each variable-length
// field that another element follows. Written into room for capacity bytes,
// stopping once it is full (see expandEscapesInto); returns how many bytes
// it wrote, 0 for a null text. Nothing is allocated and no terminator written.
std::size_t parseGs1DataInto(const char* dataText, char* room, std::size_t capacity);

// The whole prepared text, newly malloc'ed and terminated (the caller frees
// it), or null for a null text or when no memory can be had.
char* parseGs1Data(const char* dataText);

}  // namespace kvra2

#endif
