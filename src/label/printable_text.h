// Bytes as they may stand in a one-line message: a control byte or a byte
// of 0x7F and above could break the line or drive the terminal, so each is
// written as an escape (\n, \r, \t, else \x1b), the rest as it is.
#ifndef KVRA2_PRINTABLE_TEXT_H
#define KVRA2_PRINTABLE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kvra2 {

// A backslash stays as it is, so that a message already escaped (the GS1
// findings) passes unchanged.
std::string printableText(std::string_view bytes);

// One byte as printableText writes it, into escape; its length (1 to 4).
std::size_t escapeByte(unsigned char byte, char (&escape)[8]);

}  // namespace kvra2

#endif
