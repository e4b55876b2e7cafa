// --batch: one symbol per line of a file, each to a numbered output file.
#ifndef KVRA2_TOOL_BATCH_H
#define KVRA2_TOOL_BATCH_H

#include "cli/tool_options.h"

#include <kvra2/request.h>

// Exit status: 0 when every line was written, 1 when any failed or the
// file could not be read.
int runBatch(const ToolOptions& options, const kvra2_request& request);

#endif
