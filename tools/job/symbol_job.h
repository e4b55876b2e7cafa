// One data text to one output: the length and GS1 checks, the module
// string, the bitmap and the file.
#ifndef KVRA2_TOOL_SYMBOL_JOB_H
#define KVRA2_TOOL_SYMBOL_JOB_H

#include "job/diagnostics.h"
#include "cli/tool_options.h"

#include <optional>
#include <string>

// The GS1 findings of data as warnings, or as errors with --check; false
// when --check makes them fatal. Does nothing without --gs1.
bool checkGs1Findings(const ToolOptions& options, const std::string& data, Diagnostics& diagnostics);

// Renders data with the library's current settings (see applyLibrarySettings)
// to outputPath; false, with the reason in diagnostics, when no complete file
// was written.
bool renderSymbol(const ToolOptions& options, const std::string& data, const std::string& outputPath,
                  Diagnostics& diagnostics);

#endif
