// `kvra2 verify` of several images, for QA at a print line: each graded on
// a worker of its own (as many as there are cores), a line for each in the
// order given, as soon as it and those before it are done, then a summary.
#ifndef KVRA2_TOOL_VERIFY_BATCH_H
#define KVRA2_TOOL_VERIFY_BATCH_H

#include "cli/verify_options.h"

#include <kvra2/verify.h>

// The exit status: the highest outcome of the images.
int runVerifyBatch(const VerifyToolOptions& options, const kvra2_verify_options* verifyOptions);

#endif
