// The data a reader transmits for Code 128 symbol values (start to the last
// data character): code sets, shifts, FNC4's extended bytes; FNC1 first
// marks GS1-128, later FNC1s transmit as GS (29), as readers do.
#ifndef KVRA2_SYMBOL_VALUES_TEXT_H
#define KVRA2_SYMBOL_VALUES_TEXT_H

#include <string>
#include <vector>

namespace kvra2 {

struct TransmittedData {
    bool gs1 = false;
    std::string bytes;
};

TransmittedData transmittedData(const std::vector<int>& values);

// GS1-128 data in bracketed notation, "(01)09501101530003(10)AB"; the
// identifiers found from GS1's table, predefined lengths from the same.
// Empty when an identifier is not known.
std::string bracketedElementStrings(const std::string& bytes);

}  // namespace kvra2

#endif
