// Numeric option values: the whole text must be a finite number.
#ifndef KVRA2_TOOL_NUMBER_OPTION_H
#define KVRA2_TOOL_NUMBER_OPTION_H

#include <optional>

// The value as a single-precision float, or nothing when the text is not a
// number, has trailing characters, or is not finite once narrowed.
std::optional<float> parseFiniteFloat(const char* text);

#endif
