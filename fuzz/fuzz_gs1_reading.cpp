// Any text in each GS1 input form: reading never crashes, every message is
// one line, and element strings the check accepts scan back from their
// symbol text as exactly themselves, so that no accepted label encodes
// other data.
#include "fuzz_checks.h"
#include "fuzz_input.h"
#include "gs1/gs1_check.h"
#include "gs1/gs1_reading.h"

#include <cstdint>
#include <string>

using namespace kvra2;

namespace {

const char kFnc1 = static_cast<char>(134);

void expectOneLine(const std::string& text, const std::string& input) {
    if (text.empty()) fuzzFailure("an empty message", input);
    if (text.find_first_of("\r\n") != std::string::npos) fuzzFailure("a message of more than one line", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzInput in(data, size);
    const auto form = static_cast<Gs1InputForm>(in.byte() % 3);
    Gs1Reading reading = readGs1Data(in.rest(), form);
    for (const Gs1Finding& error : reading.errors) expectOneLine(error.text, input);
    if (!reading.errors.empty()) return 0;
    if (reading.elements.empty()) fuzzFailure("no element strings and no error", input);
    std::vector<Gs1Finding> findings = gs1ElementFindings(reading.elements, 2026);
    for (const Gs1Finding& finding : findings) expectOneLine(finding.text, input);
    if (!findings.empty()) return 0;
    const std::string symbolText = gs1SymbolText(reading.elements, kFnc1);
    Gs1Reading scanned = scanGs1ElementStrings(symbolText, 0, [](char c) { return c == kFnc1; });
    if (!scanned.errors.empty() || !sameElementStrings(scanned.elements, reading.elements)) {
        fuzzFailure("accepted element strings scan as other data: " + printable(symbolText), input);
    }
    return 0;
}
