// The Code 128 symbol characters, the check character and the expansion of
// symbol bytes into the module string.
#ifndef KVRA2_SYMBOL_TABLE_H
#define KVRA2_SYMBOL_TABLE_H

namespace kvra2 {

struct SymbolEntry {
    unsigned char keyA;       // byte encoded in code set A
    unsigned char keyB;       // byte encoded in code set B (the symbol byte)
    unsigned char keyC;       // digit pair in code set C, or the symbol byte
    unsigned char widths[6];  // bar, space, bar, space, bar, space
};

constexpr int kSymbolCount = 106;
constexpr int kModulesPerSymbol = 11;
constexpr int kStopModules = 13;

extern const SymbolEntry kSymbolTable[kSymbolCount];
extern const unsigned char kStopPattern[7];

// Row of the symbol table for a symbol byte (32 to 137): its symbol value.
int symbolRow(unsigned char symbolByte);

// Symbol byte of the modulo-103 check character over n symbol bytes, the
// start character first.
unsigned char checkCharacter(const unsigned char* symbols, int n);

// Writes the modules of n symbol bytes, the stop and the terminator into a
// buffer of at least n * 11 + 13 + 1 bytes.
void expandModules(const unsigned char* symbols, int n, char* moduleBuffer);

}  // namespace kvra2

#endif
