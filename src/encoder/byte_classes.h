// Byte classes of a prepared text, the run counts that the code set
// selection looks ahead with, and the symbol bytes of code sets A and B.
#ifndef KVRA2_BYTE_CLASSES_H
#define KVRA2_BYTE_CLASSES_H

#include "encoder/symbol_bytes.h"

namespace kvra2 {

inline bool isDigitByte(unsigned char b) { return b >= '0' && b <= '9'; }
inline bool isControlByte(unsigned char b) { return b < 32; }
inline bool isLowercaseByte(unsigned char b) { return b >= 96 && b <= 127; }
// FNC3, FNC2 and FNC1 may be written on purpose, as the bytes 128, 129 and
// 134; the encoder writes them as those function characters.
inline bool isFunctionByte(unsigned char b) { return b == kFnc3 || b == kFnc2 || b == kFnc1; }
// Every other byte of 128 and more is data that Code 128 has no character
// for: it is written as FNC4 followed by the character of byte - 128, so
// that a scanner gives back the very byte. (Taken over as they stand, 130
// to 133 and 135 to 137 would be a SHIFT, a code switch or a start
// character in the middle of the symbol.)
inline bool isExtendedByte(unsigned char b) { return b >= 128 && !isFunctionByte(b); }
inline unsigned char extendedBase(unsigned char b) { return static_cast<unsigned char>(b - 128); }

// Number of consecutive bytes of a class from position on (0 at the end).
int countDigitRun(const unsigned char* text, int length, int position);
int countControlRun(const unsigned char* text, int length, int position);
int countLowercaseRun(const unsigned char* text, int length, int position);

// Function bytes stand for themselves; others map by keyA / keyB.
inline unsigned char symbolForSetA(unsigned char b) {
    if (b >= 128) return b;
    return static_cast<unsigned char>(b < 32 ? b + 96 : b);
}
inline unsigned char symbolForSetB(unsigned char b) { return b; }

}  // namespace kvra2

#endif
