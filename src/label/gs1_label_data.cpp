#include "label/gs1_label_data.h"

#include "core/describe_symbol.h"
#include "encoder/symbol_bytes.h"
#include "gs1/gs1_check.h"
#include "gs1/gs1_check_digits.h"
#include "gs1/gs1_reading.h"
#include "messages/printable_text.h"

namespace kvra2 {

namespace {

const char kFnc1Byte = static_cast<char>(kFnc1);

bool isFnc1(char c) { return c == kFnc1Byte; }

Diagnostic gs1Diagnostic(bool warning, const Gs1Finding& finding) {
    Diagnostic about{warning, printableText(finding.text), FindingKind::Gs1};
    about.ai = finding.ai;
    about.position = finding.position;
    return about;
}

void completeCheckDigits(std::vector<Gs1Element>& elements, Diagnostics& findings) {
    for (Gs1Element& e : elements) {
        const std::string typed = e.data;
        if (!completeGs1CheckDigit(e)) continue;
        Diagnostic note = gs1Diagnostic(false, {e.ai, static_cast<long>(e.offset),
                                                "(" + e.ai + ") " + printableText(typed) + ": check digit " +
                                                    e.data.back() + " added, (" + e.ai + ") " + printableText(e.data)});
        note.note = true;
        findings.push_back(std::move(note));
    }
}

Status dataError(std::string text, Diagnostics& findings) {
    findings.push_back({false, std::move(text), FindingKind::Data});
    return Status::Data;
}

}  // namespace

Status readGs1LabelData(const LabelRequest& request, Gs1LabelData& data, Diagnostics& findings) {
    Gs1Reading reading = readGs1Data(request.data, request.gs1Input);
    for (const Gs1Finding& error : reading.errors) findings.push_back(gs1Diagnostic(false, error));
    if (!reading.errors.empty()) return Status::Gs1;
    data.elements = std::move(reading.elements);
    if (request.completeCheckDigits) completeCheckDigits(data.elements, findings);
    data.symbolText = gs1SymbolText(data.elements, kFnc1Byte);
    data.humanReadable = gs1HumanReadable(data.elements);
    // Read back as a scanner reads the symbol.
    Gs1Reading scanned = scanGs1ElementStrings(data.symbolText, 0, isFnc1);
    data.scansAsGiven = scanned.errors.empty() && sameElementStrings(scanned.elements, data.elements);
    if (!data.scansAsGiven) {
        data.scannedAs = scanned.errors.empty() ? "a scanner reads " + gs1HumanReadable(scanned.elements)
                                                : "in the symbol's data, " + scanned.errors[0].text;
    }
    return Status::Ok;
}

Status checkGs1LabelData(const LabelRequest& request, const Gs1LabelData& data, Diagnostics& findings) {
    std::vector<Gs1Finding> found = gs1ElementFindings(data.elements, gs1CurrentYear());
    for (const Gs1Finding& finding : found) findings.push_back(gs1Diagnostic(!request.gs1Errors, finding));
    const bool refused = request.gs1Errors && !found.empty();
    if (!data.scansAsGiven) {
        // Errors among the findings say why; warnings alone do not.
        if (!refused) {
            findings.push_back(
                gs1Diagnostic(false, {"", -1,
                                      "the symbol would not scan as " + printableText(data.humanReadable) + ": " +
                                          printableText(data.scannedAs) + "; it is not written"}));
        }
        return Status::Gs1;
    }
    return refused ? Status::Gs1 : Status::Ok;
}

Status describeGs1LabelData(const Gs1LabelData& data, SymbolRequest request, SymbolDescription& symbol,
                            Diagnostics& findings) {
    if (data.symbolText.size() > static_cast<std::size_t>(kLongestEncodedText)) {
        return dataError("'" + printableText(data.humanReadable) + "' yields no symbol: more than " +
                             std::to_string(kLongestEncodedText) + " bytes are left to encode",
                         findings);
    }
    // The line under the bars shows the element strings in brackets; the
    // request's data is only that line here.
    if (!setRequestData(request, data.humanReadable)) {
        return dataError("the element strings in brackets are " + std::to_string(data.humanReadable.size()) +
                             " bytes long, the label's text line takes at most " + std::to_string(kLongestDataText),
                         findings);
    }
    // The element strings are the prepared text: FNC1 where GS1 puts it.
    symbol = describePreparedSymbol(request, data.symbolText.data(), data.symbolText.size());
    if (!symbol.modules) {
        findings.push_back({false, "out of memory", FindingKind::Data});
        return Status::NoMemory;
    }
    return Status::Ok;
}

}  // namespace kvra2
