// Splits GS1 bracketed data into element strings, reading the brackets the
// way the library's GS1 path does.
#ifndef KVRA2_GS1_ELEMENTS_H
#define KVRA2_GS1_ELEMENTS_H

#include <cstddef>
#include <string>
#include <vector>

namespace kvra2 {

struct Gs1Element {
    std::string ai;
    std::string data;
    std::size_t offset = 0;  // of the identifier's '(' in the data text
};

struct Gs1ElementStrings {
    std::string leadingData;  // anything before the first identifier
    std::vector<Gs1Element> elements;
};

// A '(' opens an identifier when a ')' follows it anywhere later; a group of
// up to four bytes is the identifier, a longer group is data, as is a '('
// that no ')' follows.
Gs1ElementStrings splitGs1Elements(const std::string& dataText);

// The text as a message shows it: control and non-ASCII bytes as \xNN, so
// that a finding stays on one line.
std::string printableGs1Text(const std::string& text);

}  // namespace kvra2

#endif
