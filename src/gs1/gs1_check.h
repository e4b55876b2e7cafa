// GS1's rules for element strings, as strict as GS1's own syntax checks:
// known AIs, each component's character set, length and linters, mandatory
// associations, invalid pairings, repeated AIs and the length of one symbol.
#ifndef KVRA2_GS1_CHECK_H
#define KVRA2_GS1_CHECK_H

#include "gs1/gs1_elements.h"

#include <string>
#include <vector>

namespace kvra2 {

// One finding per rule broken, in the order checkGs1Data lists them, for
// data in GS1's bracketed notation; a notation error alone when the data
// names no element strings.
std::vector<Gs1Finding> gs1Findings(const std::string& dataText, int currentYear);

// The same for element strings already read, in any input form.
std::vector<Gs1Finding> gs1ElementFindings(const std::vector<Gs1Element>& elements, int currentYear);

// The current year, whose century two-digit years take.
int gs1CurrentYear();

// One line per finding, each naming the AI, its value and the rule, as
// "(17) 261332: month 13 does not exist"; empty when the data is sound.
// Two-digit years take their century from the current year.
std::vector<std::string> checkGs1Data(const std::string& dataText);

// The same, with the century of two-digit years taken from currentYear.
std::vector<std::string> checkGs1DataInYear(const std::string& dataText, int currentYear);

}  // namespace kvra2

#endif
