#include "input/gs1_data.h"

#include "input/ai_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kvra2 {

namespace {

const char kFnc1 = static_cast<char>(134);
const std::size_t kMaxAiLength = 4;

// Bytes written into a caller's room, any beyond its capacity left out.
struct Room {
    char* bytes;
    std::size_t capacity;
    std::size_t written = 0;

    bool full() const { return written == capacity; }
    void put(char byte) {
        if (!full()) bytes[written++] = byte;
    }
    void append(const char* from, std::size_t n) {
        n = std::min(n, capacity - written);
        std::memcpy(bytes + written, from, n);
        written += n;
    }
};

}  // namespace

std::size_t parseGs1DataInto(const char* dataText, char* roomBytes, std::size_t capacity) {
    if (dataText == nullptr) return 0;
    Room room{roomBytes, capacity};
    bool separatorPending = false;
    std::size_t p = 0;
    while (dataText[p] != '\0' && !room.full()) {
        if (dataText[p] != '(') {
            room.put(dataText[p++]);
            continue;
        }
        if (separatorPending) {
            room.put(kFnc1);
            separatorPending = false;
        }
        const char* close = std::strchr(dataText + p + 1, ')');
        if (close == nullptr) {
            room.put(dataText[p++]);
            continue;
        }
        const std::size_t aiLength = static_cast<std::size_t>(close - (dataText + p + 1));
        if (aiLength > kMaxAiLength) {
            room.append(dataText + p, aiLength + 2);
        } else {
            char ai[kMaxAiLength + 1] = {};
            std::memcpy(ai, dataText + p + 1, aiLength);
            room.append(ai, aiLength);
            separatorPending = isVariableLengthAi(ai);
        }
        p += aiLength + 2;
    }
    return room.written;
}

char* parseGs1Data(const char* dataText) {
    if (dataText == nullptr) return nullptr;
    // Parsing never lengthens the text: each identifier gives up two
    // parentheses and adds at most one FNC1.
    const std::size_t length = std::strlen(dataText);
    char* prepared = static_cast<char*>(std::malloc(length + 1));
    if (prepared == nullptr) return nullptr;
    prepared[parseGs1DataInto(dataText, prepared, length)] = '\0';
    return prepared;
}

}  // namespace kvra2
