// PDF files through cairo: a page the symbol's size, one filled rectangle
// per bar at the description's millimetres, and the text line as text in
// the font it names, embedded.
#ifndef KVRA2_PDF_OUTPUT_H
#define KVRA2_PDF_OUTPUT_H

#include "core/kvra2_core.h"
#include "writers/page_style.h"
#include "writers/write_error.h"

#include <cstdio>

namespace kvra2 {

bool writePdf(const SymbolDescription& symbol, const PageStyle& style, std::FILE* out, WriteError& error);

}  // namespace kvra2

#endif
