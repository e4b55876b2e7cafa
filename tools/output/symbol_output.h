// Writes one label to its output: a file of the format its name gives,
// written whole through a temporary file, or PNG on standard output. Any
// thread may write its own labels.
#ifndef KVRA2_TOOL_SYMBOL_OUTPUT_H
#define KVRA2_TOOL_SYMBOL_OUTPUT_H

#include "job/diagnostics.h"

#include <kvra2/symbol.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// False, with the reason in diagnostics, when no complete file was written;
// storageFailure then holds errno when the file system failed (full,
// read-only, ...), so that later files would fail too, else 0.
bool writeSymbol(const kvra2_symbol& symbol, int format, const std::string& outputPath, Diagnostics& diagnostics,
                 int& storageFailure);

// The symbols as one PDF, on the sheet of the first one's request, in the
// same way.
bool writePdfOfSymbols(const std::vector<const kvra2_symbol*>& symbols, const std::string& outputPath,
                       Diagnostics& diagnostics, int& storageFailure);

// The labels of a batch one after another in one output, in the order
// they are added: a file, written whole once finished (or not at all), or
// standard output, written as they come. One thread adds them.
class LabelStream {
public:
    LabelStream(std::string outputPath, int format);
    LabelStream(const LabelStream&) = delete;
    LabelStream& operator=(const LabelStream&) = delete;
    ~LabelStream();  // an unfinished file is removed

    // Each false, with the reason in diagnostics and storageFailure as
    // writeSymbol sets it, when the output cannot take more.
    bool open(Diagnostics& diagnostics, int& storageFailure);
    bool add(const kvra2_symbol& symbol, Diagnostics& diagnostics, int& storageFailure);
    bool finish(Diagnostics& diagnostics, int& storageFailure);

private:
    std::string outputPath_;
    int format_;
    struct Pending;
    std::unique_ptr<Pending> file_;  // null on standard output
};

#endif
