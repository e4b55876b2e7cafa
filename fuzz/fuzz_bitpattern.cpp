// Any text through the plain path: the escape expansion agrees with a
// reference of the tilde rule written here apart from the library; the
// export gives null exactly when that prepared text is empty or longer than
// 100 bytes, and otherwise a well-formed symbol that reads back as it.
#include "fuzz_checks.h"
#include "input/escapes.h"
#include "kvra2.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kvra2;

namespace {

constexpr char kFnc1 = '\x86';

// The tilde rule on its own terms: a '~' with three bytes behind it takes
// them, read as the C library's strtol reads a three-character text;
// 1 to 127 is that byte, 999 FNC1, any other value nothing. A '~' nearer
// the end stays.
std::string expandedByRule(const std::string& text) {
    std::string prepared;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '~' || text.size() - i < 4) {
            prepared += text[i++];
            continue;
        }
        const char number[4] = {text[i + 1], text[i + 2], text[i + 3], '\0'};
        long value = std::strtol(number, nullptr, 10);
        if (value >= 1 && value <= 127)
            prepared += static_cast<char>(value);
        else if (value == 999)
            prepared += kFnc1;
        i += 4;
    }
    return prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = textOf(data, size, size);
    std::string prepared = expandedByRule(text);
    char* expanded = expandEscapes(text.c_str());
    if (expanded == nullptr) fuzzFailure("expandEscapes gave null", text);
    std::string expandedText = expanded;
    std::free(expanded);
    if (expandedText.size() > text.size()) fuzzFailure("the prepared text is longer than the text", text);
    if (expandedText != prepared)
        fuzzFailure(
            "expandEscapes gives \"" + printable(expandedText) + "\", the tilde rule \"" + printable(prepared) + "\"",
            text);

    char* modules = KVRA2bitpattern_code128(text.data());
    bool encodable = !prepared.empty() && prepared.size() <= 100;
    if ((modules != nullptr) != encodable)
        fuzzFailure(encodable ? "null for an encodable text" : "a symbol for a text with no pattern", text);
    if (modules == nullptr) return 0;
    std::string symbol = modules;
    std::free(modules);
    checkSymbol(symbol, prepared, false, text);
    return 0;
}
