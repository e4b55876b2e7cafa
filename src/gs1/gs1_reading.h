// GS1 data in the forms it arrives in, each read into the element strings
// a scanner would report: GS1's bracketed notation ("(01)…(10)A\(B", or
// "[01]…" as other encoders write it), the scanned form with FNC1 shown as
// '^' or GS, and GS1 Digital Link URIs.
#ifndef KVRA2_GS1_READING_H
#define KVRA2_GS1_READING_H

#include "gs1/gs1_elements.h"

#include <string>
#include <vector>

namespace kvra2 {

enum class Gs1InputForm {
    Brackets = 0,     // GS1's bracketed notation, '\(' a literal '('
    Scanned = 1,      // element strings with FNC1 as '^' or GS (0x1D), "]C1" allowed first
    DigitalLink = 2,  // https://host/01/09501101530003/10/AB12?17=261231
};

struct Gs1Reading {
    std::vector<Gs1Element> elements;
    // Notation that names no element strings: when not empty, nothing is
    // to be encoded, whatever the check's severity.
    std::vector<Gs1Finding> errors;
};

Gs1Reading readGs1Data(const std::string& text, Gs1InputForm form);

Gs1Reading readGs1Brackets(const std::string& text);
Gs1Reading readGs1Scanned(const std::string& text);
Gs1Reading readGs1DigitalLink(const std::string& text);

// The element strings read from text in which separator stands for FNC1,
// from start on, as a scanner splits them: a known AI's predefined length,
// else up to the next separator. offset of each element is its AI's
// position in text. Errors when no known AI begins where one must.
Gs1Reading scanGs1ElementStrings(const std::string& text, std::size_t start, bool (*isSeparator)(char));

// The element strings with FNC1 (separator) where GS1 puts it: after every
// field that is not of predefined length and that another element follows.
// An AI GS1 does not define counts as one of variable length.
std::string gs1SymbolText(const std::vector<Gs1Element>& elements, char separator);

// The element strings in GS1's bracketed notation as a label's text line
// shows them: values as they are, '(' included.
std::string gs1HumanReadable(const std::vector<Gs1Element>& elements);

// Whether two readings name the same AIs with the same values in order.
bool sameElementStrings(const std::vector<Gs1Element>& a, const std::vector<Gs1Element>& b);

}  // namespace kvra2

#endif
