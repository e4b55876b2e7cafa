#include "input/gs1_data.h"

#include "input/ai_table.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kFnc1 = static_cast<char>(134);
const std::size_t kMaxAiLength = 4;

}  // namespace

char* parseGs1Data(const char* dataText) {
    if (dataText == nullptr) return nullptr;
    const std::size_t length = std::strlen(dataText);
    // Parsing never lengthens the text: each identifier gives up two
    // parentheses and adds at most one FNC1.
    char* prepared = static_cast<char*>(std::calloc(length + 1, 1));
    if (prepared == nullptr) return nullptr;
    std::size_t out = 0;
    bool separatorPending = false;
    std::size_t p = 0;
    while (p < length) {
        if (dataText[p] != '(') {
            prepared[out++] = dataText[p++];
            continue;
        }
        if (separatorPending) {
            prepared[out++] = kFnc1;
            separatorPending = false;
        }
        const char* close = std::strchr(dataText + p + 1, ')');
        if (close == nullptr) {
            prepared[out++] = dataText[p++];
            continue;
        }
        const std::size_t aiLength = static_cast<std::size_t>(close - (dataText + p + 1));
        if (aiLength > kMaxAiLength) {
            std::memcpy(prepared + out, dataText + p, aiLength + 2);
            out += aiLength + 2;
        } else {
            char ai[kMaxAiLength + 1] = {};
            std::memcpy(ai, dataText + p + 1, aiLength);
            std::memcpy(prepared + out, ai, aiLength);
            out += aiLength;
            separatorPending = isVariableLengthAi(ai);
        }
        p += aiLength + 2;
    }
    return prepared;
}
