// Code 128 symbol values by name, so that tests can state expected symbols
// instead of long runs of modules (read back by symbolValuesOf).
#ifndef KVRA2_TEST_SYMBOL_VALUES_H
#define KVRA2_TEST_SYMBOL_VALUES_H

#include "code128_symbols.h"

#include <string>
#include <vector>

namespace sym {
constexpr int FNC3 = 96, SHIFT = 98, CODE_C = 99, CODE_B = 100, CODE_A = 101, FNC1 = 102;
constexpr int START_A = 103, START_B = 104, START_C = 105;
constexpr int FNC4_B = CODE_B, FNC4_A = CODE_A;  // the same symbols, read in code sets B and A
// A printable character (code sets A and B) or a control character (code set A).
constexpr int ch(char c) { return static_cast<unsigned char>(c) - 32; }
constexpr int ctl(int k) { return k + 64; }
}  // namespace sym

// The module string of a prepared text, through the encoder; empty when
// the encoder gives none.
std::string encodePrepared(const std::string& prepared, bool gs1 = false);

// Symbol values of a text in code set B (every byte 32 to 127).
std::vector<int> charsOf(const std::string& text);

#endif
