#include "encoder/encode_symbol.h"

#include "encoder/byte_classes.h"
#include "encoder/symbol_bytes.h"
#include "encoder/symbol_table.h"

#include <cstdlib>
#include <cstring>

namespace kvra2 {

namespace {

// Every byte of the text costs at most four symbol characters: a switch
// before it, FNC4 and its character (any byte of 128 and more but FNC1,
// FNC2 and FNC3), and a switch after it; a SHIFT and the shifted byte cost
// two for that byte, a digit pair one for two bytes, FNC1 one. Start, GS1
// FNC1 and check character come on top.
constexpr int kMaxSymbolsPerByte = 4;
constexpr int kSymbolBufferSize = kMaxPreparedLength * kMaxSymbolsPerByte + 3;

// The modules of n symbol characters, the stop and the terminator.
std::size_t moduleStringSize(int symbolCount) {
    return static_cast<std::size_t>(symbolCount) * kModulesPerSymbol + kStopModules + 1;
}

struct Encoding {
    const unsigned char* text;
    int length;
    int position;
    unsigned char* symbols;
    int count;
    unsigned char codeSet;  // kCodeA, kCodeB or kCodeC
};

void put(Encoding& e, unsigned char symbolByte) { e.symbols[e.count++] = symbolByte; }

void switchTo(Encoding& e, unsigned char codeSet) {
    put(e, codeSet);
    e.codeSet = codeSet;
}

unsigned char otherSet(unsigned char codeSet) { return codeSet == kCodeA ? kCodeB : kCodeA; }

unsigned char symbolFor(unsigned char codeSet, unsigned char b) {
    return codeSet == kCodeA ? symbolForSetA(b) : symbolForSetB(b);
}

// The one code set that can write a byte, or 0 when A and B both can.
unsigned char requiredSet(unsigned char b) {
    if (isExtendedByte(b)) b = extendedBase(b);
    if (isControlByte(b)) return kCodeA;
    if (isLowercaseByte(b)) return kCodeB;
    return 0;
}

// Length of the run, from position on, of the bytes only the other set reaches.
int countOtherSetRun(const Encoding& e) {
    return e.codeSet == kCodeB ? countControlRun(e.text, e.length, e.position)
                               : countLowercaseRun(e.text, e.length, e.position);
}

// One byte that the current set cannot reach comes by SHIFT; a run of two
// or more by a code switch.
void reachOtherSetRun(Encoding& e) {
    int run = countOtherSetRun(e);
    if (run == 1) {
        put(e, kShift);
        put(e, symbolFor(otherSet(e.codeSet), e.text[e.position]));
        ++e.position;
    } else if (run >= 2) {
        switchTo(e, otherSet(e.codeSet));
    }
}

void stepInSetAOrB(Encoding& e) {
    if (countDigitRun(e.text, e.length, e.position) >= 5) {
        switchTo(e, kCodeC);
        return;
    }
    unsigned char b = e.text[e.position];
    if (isExtendedByte(b)) {
        unsigned char needed = requiredSet(b);
        if (needed != 0 && needed != e.codeSet) {
            switchTo(e, needed);
            return;
        }
        put(e, e.codeSet == kCodeA ? kFnc4InSetA : kFnc4InSetB);
        b = extendedBase(b);
    }
    put(e, symbolFor(e.codeSet, b));
    ++e.position;
    reachOtherSetRun(e);
}

void stepInSetC(Encoding& e) {
    int digits = countDigitRun(e.text, e.length, e.position);
    if (digits >= 4) {
        for (int pair = 0; pair < digits / 2; ++pair) {
            int value = (e.text[e.position] - '0') * 10 + (e.text[e.position + 1] - '0');
            put(e, static_cast<unsigned char>(value + kSymbolOffset));
            e.position += 2;
        }
        return;
    }
    switchTo(e, requiredSet(e.text[e.position]) == kCodeA ? kCodeA : kCodeB);
}

void iterate(Encoding& e) {
    if (e.text[e.position] == kFnc1) {
        put(e, kFnc1);
        ++e.position;
        if (e.position >= e.length) return;
        // No look-ahead prepared the byte behind this FNC1.
        if (e.codeSet != kCodeC && !isExtendedByte(e.text[e.position]) &&
            requiredSet(e.text[e.position]) == otherSet(e.codeSet)) {
            reachOtherSetRun(e);
            return;
        }
    }
    if (e.codeSet == kCodeC)
        stepInSetC(e);
    else
        stepInSetAOrB(e);
}

void writeStart(Encoding& e) {
    if (e.length > 0 && requiredSet(e.text[0]) == kCodeA) {
        put(e, kStartA);
        e.codeSet = kCodeA;
    } else if (countDigitRun(e.text, e.length, 0) >= 4) {
        put(e, kStartC);
        e.codeSet = kCodeC;
    } else {
        put(e, kStartB);
        e.codeSet = kCodeB;
    }
}

}  // namespace

char* encodeSymbol(const char* preparedText, std::size_t length, bool gs1) {
    // The symbol buffer below is sized for this bound, so it is tested here,
    // at the one entry every caller goes through.
    if (preparedText == nullptr || length == 0 || length > static_cast<std::size_t>(kMaxPreparedLength)) {
        return nullptr;
    }
    unsigned char symbols[kSymbolBufferSize];
    Encoding e{reinterpret_cast<const unsigned char*>(preparedText), static_cast<int>(length), 0, symbols, 0, kCodeB};
    writeStart(e);
    if (gs1) put(e, kFnc1);
    while (e.position < e.length) iterate(e);
    put(e, checkCharacter(e.symbols, e.count));

    auto* modules = static_cast<char*>(std::malloc(moduleStringSize(e.count)));
    if (modules != nullptr) expandModules(e.symbols, e.count, modules);
    return modules;
}

char* encodeSymbol(char* preparedText, bool gs1) {
    if (preparedText == nullptr) return nullptr;
    char* modules = encodeSymbol(preparedText, std::strlen(preparedText), gs1);
    std::free(preparedText);
    return modules;
}

}  // namespace kvra2
