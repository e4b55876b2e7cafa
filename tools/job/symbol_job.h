// One data text to one output: the length and GS1 checks, the symbol's
// description, the bitmap where the format needs one, and the file.
#ifndef KVRA2_TOOL_SYMBOL_JOB_H
#define KVRA2_TOOL_SYMBOL_JOB_H

#include "cli/tool_options.h"
#include "core/kvra2_core.h"
#include "job/diagnostics.h"

#include <optional>
#include <string>

// The GS1 findings of data as warnings, or as errors with --check; false
// when --check makes them fatal. Does nothing without --gs1.
bool checkGs1Findings(const ToolOptions& options, const std::string& data, Diagnostics& diagnostics);

// The symbol of data under the request's other settings, described once;
// nothing, with the reason in diagnostics, when data yields no symbol.
std::optional<SymbolDescription> describeData(const SymbolRequest& base, const std::string& data,
                                              Diagnostics& diagnostics);

// Describes data as above and writes it to outputPath; false, with the
// reason in diagnostics, when no complete file was written.
// GS1's size rules are the same for every label of a run: a batch says
// them once before its lines, a single label with its own findings.
enum class SizeWarnings { Skip, Say };

bool renderSymbol(const ToolOptions& options, const SymbolRequest& base, const std::string& data,
                  const std::string& outputPath, Diagnostics& diagnostics,
                  SizeWarnings sizeWarnings = SizeWarnings::Skip);

#endif
