// Validation of GS1 element strings against the identifier list: known
// identifiers, field lengths, digits in numeric fields and check digits.
#ifndef KVRA2_TOOL_GS1_CHECK_H
#define KVRA2_TOOL_GS1_CHECK_H

#include <string>
#include <vector>

// One line per finding, each naming the identifier, as "(01): …"; empty
// when the data is sound.
std::vector<std::string> checkGs1Data(const std::string& dataText);

// The GS1 mod-10 check digit for the digits before it.
int gs1CheckDigit(const std::string& digitsWithoutCheck);

#endif
