// Symbol bytes: a Code 128 symbol character written as its value + 32.
#ifndef KVRA2_SYMBOL_BYTES_H
#define KVRA2_SYMBOL_BYTES_H

namespace kvra2 {

constexpr unsigned char kSymbolOffset = 32;
constexpr unsigned char kFnc3 = 128;
constexpr unsigned char kFnc2 = 129;
constexpr unsigned char kShift = 130;
constexpr unsigned char kCodeC = 131;
constexpr unsigned char kCodeB = 132;  // FNC4 in code set B
constexpr unsigned char kCodeA = 133;  // FNC4 in code set A
constexpr unsigned char kFnc1 = 134;   // also FNC1 in a prepared text
constexpr unsigned char kStartA = 135;
constexpr unsigned char kStartB = 136;
constexpr unsigned char kStartC = 137;

constexpr unsigned char kFnc4InSetA = kCodeA;
constexpr unsigned char kFnc4InSetB = kCodeB;

// Longest prepared text the encoder accepts, FNC1 counting as one byte.
constexpr int kMaxPreparedLength = 100;

}  // namespace kvra2

#endif
