// A GS1 label's data read once, in the request's input form, into the
// element strings its symbol carries: the check reads exactly these, and
// the symbol encodes them with FNC1 where GS1 puts it, so that no label the
// check accepts scans as other data.
#ifndef KVRA2_GS1_LABEL_DATA_H
#define KVRA2_GS1_LABEL_DATA_H

#include "core/kvra2_core.h"
#include "gs1/gs1_elements.h"
#include "label/findings.h"
#include "label/label_request.h"
#include "label/status.h"

#include <string>
#include <vector>

namespace kvra2 {

struct Gs1LabelData {
    std::vector<Gs1Element> elements;
    std::string symbolText;     // the prepared text: AIs and values, FNC1 as byte 134
    std::string humanReadable;  // the bracketed line under the bars
    bool scansAsGiven = true;   // a scanner reads the symbol text as elements
    std::string scannedAs;      // else what it reads, or why it reads nothing
};

// Reads the request's data, completing check digits when asked (a note
// each). Status::Gs1, the errors in findings, for notation that names no
// element strings: an error even when GS1 findings are warnings, since
// there is nothing to encode.
Status readGs1LabelData(const LabelRequest& request, Gs1LabelData& data, Diagnostics& findings);

// GS1's findings on the element strings, as errors or as warnings;
// Status::Gs1 when they are errors, and always when the symbol would scan
// as other data (a field of predefined length with another length, an AI
// GS1 does not define, FNC1 in a value).
Status checkGs1LabelData(const LabelRequest& request, const Gs1LabelData& data, Diagnostics& findings);

// The symbol of the element strings under the settled request.
Status describeGs1LabelData(const Gs1LabelData& data, SymbolRequest request, SymbolDescription& symbol,
                            Diagnostics& findings);

}  // namespace kvra2

#endif
