// Data texts the file tests render, with what scanners must read back.
#ifndef KVRA2_TEST_SYMBOL_CASES_H
#define KVRA2_TEST_SYMBOL_CASES_H

#include <ostream>
#include <string>
#include <vector>

struct SymbolCase {
    const char* name;
    std::string data;
    bool gs1;
    std::string decoded;  // as scanners report it: GS (0x1D) for a separator
};

inline const SymbolCase kSymbolCases[] = {
    {"Default", "Code 128", false, "Code 128"},
    {"EscapedControls", "Lot~009A~0297", false,
     "Lot\tA\x1d"
     "7"},
    {"Digits", "0123456789012", false, "0123456789012"},
    {"Gs1GtinBatch", "(01)09501101530003(10)AB-123(21)X7", true,
     "0109501101530003"
     "10AB-123\x1d"
     "21X7"},
    {"Gs1Sscc", "(00)106141411234567897", true, "00106141411234567897"},
};

inline void PrintTo(const SymbolCase& c, std::ostream* os) { *os << c.name; }

// The module string the tool makes of a case: the shortest code sets.
std::string modulesOf(const SymbolCase& c);

// Widths of the runs of one kind of module ('1' bars, '0' spaces), in order.
std::vector<int> moduleRuns(const std::string& modules, char kind);

#endif
