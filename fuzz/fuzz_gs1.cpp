// Any stored data text (at most 99 bytes) through the GS1 path: the
// parser agrees with a reference of the bracket rule written here apart
// from the library (which is asked only what the identifier table says);
// the path gives null exactly when that prepared text is empty, and
// otherwise a well-formed GS1-128 symbol that reads back as "]C1" and the
// element string.
#include "core/module_pattern.h"
#include "fuzz_checks.h"
#include "input/ai_table.h"
#include "input/gs1_data.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kvra2;

namespace {

constexpr char kFnc1 = '\x86';
constexpr std::size_t kLongestIdentifier = 4;

// The bracket rule on its own terms: a '(' with a ')' anywhere behind it
// encloses, up to the first such ')', an identifier when at most four
// bytes lie between them (the parentheses go) and data otherwise (kept
// whole). FNC1 closes a variable-length field at the next '(', whatever
// that '(' turns out to be, and never at the end.
std::string parsedByRule(const std::string& data) {
    std::string prepared;
    bool fieldOpen = false;
    std::size_t p = 0;
    while (p < data.size()) {
        if (data[p] != '(') {
            prepared += data[p++];
            continue;
        }
        if (fieldOpen) prepared += kFnc1;
        fieldOpen = false;
        std::size_t close = data.find(')', p + 1);
        if (close == std::string::npos) {
            prepared += data[p++];
            continue;
        }
        std::string enclosed = data.substr(p + 1, close - p - 1);
        if (enclosed.size() > kLongestIdentifier) {
            prepared += '(' + enclosed + ')';
        } else {
            prepared += enclosed;
            fieldOpen = isVariableLengthAi(enclosed.c_str());
        }
        p = close + 1;
    }
    return prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = textOf(data, size, 99);
    std::string prepared = parsedByRule(text);
    char* parsed = parseGs1Data(text.c_str());
    if (parsed == nullptr) fuzzFailure("parseGs1Data gave null", text);
    std::string parsedText = parsed;
    std::free(parsed);
    if (parsedText.size() > text.size()) fuzzFailure("the prepared text is longer than the data", text);
    if (parsedText != prepared)
        fuzzFailure(
            "parseGs1Data gives \"" + printable(parsedText) + "\", the bracket rule \"" + printable(prepared) + "\"",
            text);

    char* modules = patternFromGs1Data(text.c_str());
    if ((modules != nullptr) != !prepared.empty())
        fuzzFailure(prepared.empty() ? "a symbol for empty data" : "null for non-empty data", text);
    if (modules == nullptr) return 0;
    std::string symbol = modules;
    std::free(modules);
    checkSymbol(symbol, prepared, true, text);
    return 0;
}
