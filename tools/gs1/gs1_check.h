// GS1's rules for element strings, as strict as GS1's own syntax checks:
// known AIs, each component's character set, length and linters, mandatory
// associations, invalid pairings, repeated AIs and the length of one symbol.
#ifndef KVRA2_TOOL_GS1_CHECK_H
#define KVRA2_TOOL_GS1_CHECK_H

#include <string>
#include <vector>

// One line per finding, each naming the AI, its value and the rule, as
// "(17) 261332: month 13 does not exist"; empty when the data is sound.
// Two-digit years take their century from the current year.
std::vector<std::string> checkGs1Data(const std::string& dataText);

// The same, with the century of two-digit years taken from currentYear.
std::vector<std::string> checkGs1DataInYear(const std::string& dataText, int currentYear);

#endif
