#ifndef KVRA2_AI_TABLE_H
#define KVRA2_AI_TABLE_H

#include <cstdint>

namespace kvra2 {

// The rows' texts, each closed by a NUL. Rows hold offsets into it rather
// than pointers, so that the loader relocates nothing in the table.
extern const char kAiTexts[];

struct AiEntry {
    char ai[5];  // two to four characters; a fourth 'x' matches any
    std::uint16_t labelDeAt;
    std::uint16_t labelEnAt;
    std::uint16_t nameDeAt;
    std::uint16_t nameEnAt;
    int variableLength;  // 1: FNC1 closes the field when an element follows
    int aiDigits;
    int maxDataLength;

    const char* labelDe() const { return kAiTexts + labelDeAt; }  // Mac OS Roman
    const char* labelEn() const { return kAiTexts + labelEnAt; }
    const char* nameDe() const { return kAiTexts + nameDeAt; }  // Mac OS Roman
    const char* nameEn() const { return kAiTexts + nameEnAt; }
};

extern const AiEntry kAiTable[];
extern const int kAiTableSize;

// True when the identifier's row has a variable-length field.
bool isVariableLengthAi(const char* ai);

}  // namespace kvra2

#endif
