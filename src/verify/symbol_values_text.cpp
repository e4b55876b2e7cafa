#include "verify/symbol_values_text.h"

#include "input/ai_table.h"

namespace kvra2 {

namespace {

constexpr int kShift = 98;
constexpr int kCodeC = 99;
constexpr int kFnc1 = 102;
constexpr char kGroupSeparator = 29;

enum class CodeSet { A, B, C };

}  // namespace

TransmittedData transmittedData(const std::vector<int>& values) {
    TransmittedData data;
    if (values.empty()) return data;
    CodeSet set = values[0] == 103 ? CodeSet::A : values[0] == 104 ? CodeSet::B : CodeSet::C;
    bool shifted = false;
    bool extended = false;    // FNC4 latched
    bool extendNext = false;  // one FNC4 before this character
    bool fnc4Pending = false;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const int value = values[i];
        const CodeSet current = shifted ? (set == CodeSet::A ? CodeSet::B : CodeSet::A) : set;
        shifted = false;
        if (value == kFnc1) {
            if (i == 1) {
                data.gs1 = true;
            } else {
                data.bytes += kGroupSeparator;
            }
            continue;
        }
        if (current == CodeSet::C) {
            if (value < 100) {
                data.bytes += static_cast<char>('0' + value / 10);
                data.bytes += static_cast<char>('0' + value % 10);
            } else {
                set = value == 100 ? CodeSet::B : CodeSet::A;
            }
            continue;
        }
        const bool isFnc4 = (current == CodeSet::A && value == 101) || (current == CodeSet::B && value == 100);
        if (isFnc4) {
            if (fnc4Pending) {
                extended = !extended;
                fnc4Pending = false;
                extendNext = false;
            } else {
                fnc4Pending = true;
                extendNext = true;
            }
            continue;
        }
        fnc4Pending = false;
        if (value == kShift) {
            shifted = true;
            continue;
        }
        if (value == kCodeC) {
            set = CodeSet::C;
            continue;
        }
        if ((current == CodeSet::A && value == 100) || (current == CodeSet::B && value == 101)) {
            set = current == CodeSet::A ? CodeSet::B : CodeSet::A;
            continue;
        }
        if (value >= 96) continue;  // FNC2, FNC3: no data
        int byte = current == CodeSet::B ? value + 32 : (value < 64 ? value + 32 : value - 64);
        if (extended != extendNext) byte += 128;
        extendNext = false;
        data.bytes += static_cast<char>(byte);
    }
    return data;
}

namespace {

const AiEntry* identifierAt(const std::string& bytes, std::size_t at) {
    for (int i = 0; i < kAiTableSize; ++i) {
        const AiEntry& entry = kAiTable[i];
        const std::size_t digits = static_cast<std::size_t>(entry.aiDigits);
        if (at + digits > bytes.size()) continue;
        bool matches = true;
        for (std::size_t d = 0; d < digits && matches; ++d) {
            const char wanted = entry.ai[d];
            const char got = bytes[at + d];
            matches = (wanted == 'x' && got >= '0' && got <= '9') || wanted == got;
        }
        if (matches) return &entry;
    }
    return nullptr;
}

}  // namespace

std::string bracketedElementStrings(const std::string& bytes) {
    std::string text;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const AiEntry* entry = identifierAt(bytes, at);
        if (entry == nullptr) return {};
        const std::size_t digits = static_cast<std::size_t>(entry->aiDigits);
        text += '(' + bytes.substr(at, digits) + ')';
        at += digits;
        std::size_t end = at + static_cast<std::size_t>(entry->maxDataLength);
        const std::size_t separator = bytes.find(kGroupSeparator, at);
        if (entry->variableLength != 0 && separator < end) end = separator;
        if (end > bytes.size()) end = bytes.size();
        text += bytes.substr(at, end - at);
        at = end;
        if (at < bytes.size() && bytes[at] == kGroupSeparator) ++at;
    }
    return text;
}

}  // namespace kvra2
