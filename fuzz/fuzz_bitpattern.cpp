// Any text through the plain path: null exactly when the prepared text is
// empty or longer than 100 bytes; otherwise a well-formed symbol that reads
// back as the prepared text.
#include "fuzz_checks.h"
#include "input/escapes.h"
#include "kvra2.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = textOf(data, size, size);
    char* expanded = expandEscapes(text.c_str());
    if (expanded == nullptr) fuzzFailure("expandEscapes gave null", text);
    std::string prepared = expanded;
    std::free(expanded);
    if (prepared.size() > text.size()) fuzzFailure("the prepared text is longer than the text", text);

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
