// Any stored data text (at most 99 bytes) through the GS1 path: null
// exactly when the prepared text is empty; otherwise a well-formed GS1-128
// symbol that reads back as "]C1" and the element string.
#include "fuzz_checks.h"
#include "core/module_pattern.h"
#include "input/gs1_data.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = textOf(data, size, 99);
    char* parsed = parseGs1Data(text.c_str());
    if (parsed == nullptr) fuzzFailure("parseGs1Data gave null", text);
    std::string prepared = parsed;
    std::free(parsed);
    if (prepared.size() > text.size()) fuzzFailure("the prepared text is longer than the data", text);

    char* modules = patternFromGs1Data(text.c_str());
    if ((modules != nullptr) != !prepared.empty())
        fuzzFailure(prepared.empty() ? "a symbol for empty data" : "null for non-empty data", text);
    if (modules == nullptr) return 0;
    std::string symbol = modules;
    std::free(modules);
    checkSymbol(symbol, prepared, true, text);
    return 0;
}
