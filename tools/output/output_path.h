// Output formats, chosen by the output file's extension, and the names of
// a batch's files.
#ifndef KVRA2_TOOL_OUTPUT_PATH_H
#define KVRA2_TOOL_OUTPUT_PATH_H

#include <optional>
#include <string>

// "-" is PNG on standard output.
constexpr const char* kStandardOutput = "-";

// The KVRA2_FORMAT_... of ".png", ".svg", ".pbm", ".zpl" or ".pdf" (any
// letter case), or nothing.
std::optional<int> outputFormatOf(const std::string& path);

// The name of the n-th file of a batch: "label.png" gives "label-0001.png".
std::string numberedOutputPath(const std::string& path, long number);

#endif
