// Reads a module string back into Code 128 symbol values with a pattern
// table of its own, so that a wrong row or check character in the library
// shows up.
#ifndef KVRA2_TEST_CODE128_SYMBOLS_H
#define KVRA2_TEST_CODE128_SYMBOLS_H

#include <string>
#include <vector>

// Symbol values of a module string, check character included, stop
// excluded; empty when the string is not a whole number of symbols
// followed by the stop pattern.
std::vector<int> symbolValuesOf(const std::string& modules);

// Why a module string is no well-formed Code 128 symbol (a start character,
// with FNC1 after it for GS1-128, data, the right modulo-103 check
// character and the stop), or empty when it is one.
std::string symbolShapeFault(const std::string& modules, bool gs1);

#endif
