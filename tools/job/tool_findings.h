// The library's findings as the tool prints them: the message, then what
// its hint suggests, in the tool's options.
#ifndef KVRA2_TOOL_FINDINGS_H
#define KVRA2_TOOL_FINDINGS_H

#include "job/diagnostics.h"

#include <kvra2/findings.h>

#include <string>

// "; --exact keeps it", "; give --dpi 300": empty for no hint.
std::string adviceOf(const kvra2_hint& hint);

// The finding at index of findings, its data bytes escaped, its hint in
// the tool's words.
Diagnostic diagnosticOf(const kvra2_findings* findings, size_t index);

#endif
