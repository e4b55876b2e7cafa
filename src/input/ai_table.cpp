#include "input/ai_table.h"

#include <cstring>

namespace kvra2 {

namespace {

bool rowMatches(const char* rowAi, const char* ai, std::size_t length) {
    if (std::strcmp(rowAi, ai) == 0) return true;
    // A four-character identifier also matches its "nnnx" row, whatever its last character.
    return length == 4 && std::strncmp(rowAi, ai, 3) == 0 && rowAi[3] == 'x' && rowAi[4] == '\0';
}

}  // namespace

bool isVariableLengthAi(const char* ai) {
    const std::size_t length = std::strlen(ai);
    if (length > 4) return false;
    for (int i = 0; i < kAiTableSize; ++i) {
        if (rowMatches(kAiTable[i].ai, ai, length)) return kAiTable[i].variableLength == 1;
    }
    return false;
}

}  // namespace kvra2
