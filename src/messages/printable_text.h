// Bytes as they may stand in a one-line message: a control byte or a byte
// of 0x7F and above could break the line or drive the terminal, so each is
// written as an escape (\n, \r, \t, else \x1b), the rest as it is. The one
// escaper of every message: the findings (GS1's among them), the verify
// report's data and kvra2_printable_text. It includes nothing of the
// library's, so that every folder may include it.
#ifndef KVRA2_PRINTABLE_TEXT_H
#define KVRA2_PRINTABLE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kvra2 {

// A backslash stays as it is, so that a message already escaped passes
// unchanged: escaping twice is escaping once.
std::string printableText(std::string_view bytes);

// One byte as printableText writes it, into escape; its length (1 to 4).
std::size_t escapeByte(unsigned char byte, char (&escape)[8]);

}  // namespace kvra2

#endif
