// The request that the options describe, before any data is given.
#ifndef KVRA2_TOOL_SYMBOL_REQUEST_OPTIONS_H
#define KVRA2_TOOL_SYMBOL_REQUEST_OPTIONS_H

#include "cli/tool_options.h"
#include "core/kvra2_core.h"

// The library's defaults with every option the user gave; the data is the
// default data until a data text replaces it.
SymbolRequest requestFromOptions(const ToolOptions& options);

#endif
