// What the fuzz targets hold each result to. A broken rule prints what was
// expected and aborts, which libFuzzer reports as a finding.
#ifndef KVRA2_FUZZ_CHECKS_H
#define KVRA2_FUZZ_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <string>

// The input as a C text: its bytes up to the first NUL, at most maxLength.
std::string textOf(const std::uint8_t* data, std::size_t size, std::size_t maxLength);

// Bytes as a C string literal's body: printable ASCII as it is, others as \xNN.
std::string printable(const std::string& bytes);

[[noreturn]] void fuzzFailure(const std::string& what, const std::string& input);

// A module string of Code 128's shape with the right check character (and
// FNC1 after the start for GS1-128) that ZXing-C++ reads as the scanner
// view of the prepared text.
void checkSymbol(const std::string& modules, const std::string& prepared, bool gs1, const std::string& input);

#endif
