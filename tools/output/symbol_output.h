// Writes one symbol to its output: a file of the format its name gives,
// written whole through a temporary file, or PNG on standard output. Any
// thread may write its own symbols.
#ifndef KVRA2_TOOL_SYMBOL_OUTPUT_H
#define KVRA2_TOOL_SYMBOL_OUTPUT_H

#include "core/kvra2_core.h"
#include "output/output_format.h"
#include "output/page_style.h"

#include <string>

namespace Gdiplus {
class Bitmap;
}

// What the writers need: the description and the page style for SVG and PDF, the
// bitmap (turned and coloured already) for the others.
struct RenderedSymbol {
    const SymbolDescription& symbol;
    Gdiplus::Bitmap* bitmap;  // null for SVG and PDF
    PageStyle style;
};

bool writeSymbol(const RenderedSymbol& symbol, OutputFormat format, const std::string& outputPath, std::string& error);

// errno of the last writeSymbol on this thread when it failed because the
// file system did (full, read-only, ...), else 0: later files would fail too.
int storageFailureOfLastWrite();

#endif
