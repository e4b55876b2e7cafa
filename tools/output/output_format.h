// Output formats, chosen by the output file's extension.
#ifndef KVRA2_TOOL_OUTPUT_FORMAT_H
#define KVRA2_TOOL_OUTPUT_FORMAT_H

#include <optional>
#include <string>

enum class OutputFormat { Png, Svg, Pbm, Zpl, Pdf };

// SVG and PDF: drawn from the description, no bitmap.
inline bool isVector(OutputFormat format) { return format == OutputFormat::Svg || format == OutputFormat::Pdf; }

// "-" is PNG on standard output.
constexpr const char* kStandardOutput = "-";

// The format of ".png", ".svg", ".pbm", ".zpl" or ".pdf" (any letter case), or nothing.
std::optional<OutputFormat> outputFormatOf(const std::string& path);

// The name of the n-th file of a batch: "label.png" gives "label-0001.png".
std::string numberedOutputPath(const std::string& path, long number);

#endif
