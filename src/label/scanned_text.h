// The text line of a plain label as a scanner reads its symbol, and the
// tildes of its data that a reader would take for something else.
#ifndef KVRA2_SCANNED_TEXT_H
#define KVRA2_SCANNED_TEXT_H

#include "label/findings.h"

#include <string>
#include <string_view>

namespace kvra2 {

// The characters the symbol of data carries, Latin-1: each tilde escape as
// the byte it makes (with escapes on). A byte with no glyph in Latin-1 (a
// control character, DEL, FNC1 or another function character) is not
// drawn: a run of them between two characters leaves one space (unless a
// space stands beside it), so that the fields it separates stay apart, and
// none at either end.
std::string scannedText(std::string_view data, bool escapes);

// A warning for each tilde that starts an escape but not one of three
// digits from 001 to 127 or 999: its three bytes are still read as a
// number, so "~ 10" makes a line feed and "~abc" nothing, which is seldom
// what was meant.
void addEscapeWarnings(std::string_view data, Diagnostics& findings);

}  // namespace kvra2

#endif
