// One data text to one output through the library: the request the options
// describe, its check before any data is read, and each label's symbol,
// findings and file.
#ifndef KVRA2_TOOL_LABEL_JOB_H
#define KVRA2_TOOL_LABEL_JOB_H

#include "cli/tool_options.h"
#include "job/diagnostics.h"
#include "job/library_handles.h"

#include <optional>
#include <string>

// The library's defaults with every option the user gave; the data is the
// library's default until a data text replaces it. Null without memory.
RequestHandle requestFromOptions(const ToolOptions& options);

// The request's data as it stands (the library's default data).
std::string requestData(const kvra2_request& request);

// Appends findings to diagnostics, leaving out those the request's check
// has told already.
enum class Told { Nothing, RequestFindings, RequestAndSizeFindings };
void addFindings(const kvra2_findings* findings, Told told, Diagnostics& diagnostics);

// The request's own findings, before any data: false, with the one line
// to print in error, for settings no symbol can honour (a usage error).
// With batch, GS1's size rules are among the notes: said once for all lines.
bool checkRequest(const kvra2_request& request, bool batch, Diagnostics& notes, std::string& error);

// The module string of data; nothing, with the reason in diagnostics.
std::optional<std::string> patternOf(const kvra2_request& base, const std::string& data, Diagnostics& diagnostics);

// Makes data's label and writes it to outputPath; false, with the reason in
// diagnostics, when no complete file was written. GS1's size rules are
// said with the label's findings unless a batch has said them already.
// storageFailure: the errno of a failed file system (full, read-only),
// which every later file would meet too; else 0.
enum class SizeWarnings { Skip, Say };

// data's symbol, its findings in diagnostics; null when it has none.
SymbolHandle makeSymbol(const kvra2_request& base, const std::string& data, Diagnostics& diagnostics,
                        SizeWarnings sizeWarnings);

bool renderLabel(const kvra2_request& base, const std::string& data, const std::string& outputPath,
                 Diagnostics& diagnostics, SizeWarnings sizeWarnings, int& storageFailure);

#endif
