// Byte classes of a prepared text, the run counts that the code set
// selection looks ahead with, and the symbol bytes of code sets A and B.
#ifndef KVRA2_BYTE_CLASSES_H
#define KVRA2_BYTE_CLASSES_H

#include "encoder/symbol_bytes.h"

inline bool isDigitByte(unsigned char b) { return b >= '0' && b <= '9'; }
inline bool isControlByte(unsigned char b) { return b < 32; }
inline bool isLowercaseByte(unsigned char b) { return b >= 96 && b <= 127; }
// Bytes 138 to 255 have no symbol character; they are written as FNC4
// followed by the character of byte - 128.
inline bool isExtendedByte(unsigned char b) { return b >= 138; }
inline unsigned char extendedBase(unsigned char b) { return static_cast<unsigned char>(b - 128); }

// Number of consecutive bytes of a class from position on (0 at the end).
int countDigitRun(const unsigned char* text, int length, int position);
int countControlRun(const unsigned char* text, int length, int position);
int countLowercaseRun(const unsigned char* text, int length, int position);

// Bytes of 128 and more stand for themselves; others map by keyA / keyB.
inline unsigned char symbolForSetA(unsigned char b) {
    if (b >= 128) return b;
    return static_cast<unsigned char>(b < 32 ? b + 96 : b);
}
inline unsigned char symbolForSetB(unsigned char b) { return b; }

#endif
