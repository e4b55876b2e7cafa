#ifndef KVRA2_AI_TABLE_H
#define KVRA2_AI_TABLE_H

namespace kvra2 {

struct AiEntry {
    const char* ai;       // two to four characters; a fourth 'x' matches any
    const char* labelDe;  // Mac OS Roman
    const char* labelEn;
    const char* nameDe;  // Mac OS Roman
    const char* nameEn;
    int variableLength;  // 1: FNC1 closes the field when an element follows
    int aiDigits;
    int maxDataLength;
};

extern const AiEntry kAiTable[];
extern const int kAiTableSize;

// True when the identifier's row has a variable-length field.
bool isVariableLengthAi(const char* ai);

}  // namespace kvra2

#endif
