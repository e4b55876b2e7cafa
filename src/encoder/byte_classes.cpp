#include "encoder/byte_classes.h"

namespace kvra2 {

namespace {

template <bool (*inClass)(unsigned char)>
int countRun(const unsigned char* text, int length, int position) {
    int end = position;
    while (end < length && inClass(text[end])) ++end;
    return end - position;
}

}  // namespace

int countDigitRun(const unsigned char* text, int length, int position) {
    return countRun<isDigitByte>(text, length, position);
}

int countControlRun(const unsigned char* text, int length, int position) {
    return countRun<isControlByte>(text, length, position);
}

int countLowercaseRun(const unsigned char* text, int length, int position) {
    return countRun<isLowercaseByte>(text, length, position);
}

}  // namespace kvra2
