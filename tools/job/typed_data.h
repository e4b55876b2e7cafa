// The bytes to encode of DATA as the user gave it: the argument, a line of
// standard input (DATA '-') or of --batch, in the locale's character set
// made Latin-1, or as they are with --raw.
#ifndef KVRA2_TOOL_TYPED_DATA_H
#define KVRA2_TOOL_TYPED_DATA_H

#include "cli/tool_options.h"
#include "job/diagnostics.h"
#include "text/latin1_data.h"

#include <optional>
#include <string>
#include <string_view>

// Nothing, with the reason in diagnostics, when typed cannot be data.
std::optional<std::string> encodableData(const ToolOptions& options, std::string_view typed, DataSource source,
                                         Diagnostics& diagnostics);

// The command line's data: DATA, standard input's first line, or without
// DATA the request's own (the library's default, taken as it is).
std::optional<std::string> commandLineData(const ToolOptions& options, const std::string& requestData,
                                           Diagnostics& diagnostics);

#endif
