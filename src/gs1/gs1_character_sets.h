// GS1's character sets for AI data: digits (N), CSET 82 (X), CSET 39 (Y)
// and CSET 64 (Z, base64url with optional padding).
#ifndef KVRA2_GS1_CHARACTER_SETS_H
#define KVRA2_GS1_CHARACTER_SETS_H

#include <cstddef>
#include <string>

namespace kvra2 {

// What breaks the set; empty when every character belongs to it. firstPosition
// is the 1-based place of the component's first character in the field.
std::string gs1CharsetProblem(char charset, const std::string& component, std::size_t firstPosition);

// "a digit", "CSET 82", ...: how a message names the set.
const char* gs1CharsetName(char charset);

}  // namespace kvra2

#endif
