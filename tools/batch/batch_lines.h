// The lines of a --batch file, read whole before the first label.
#ifndef KVRA2_TOOL_BATCH_LINES_H
#define KVRA2_TOOL_BATCH_LINES_H

#include <optional>
#include <string>
#include <vector>

// All lines first, so that the progress bar knows the total. A final line
// break ends the last line rather than starting an empty one; CR LF ends a
// line as LF does. "-" reads standard input.
std::optional<std::vector<std::string>> readBatchLines(const std::string& path, std::string& error);

#endif
