// PDF files through cairo: a page the symbol's size or a sheet of labels, one filled rectangle
// per bar at the description's millimetres, and the text line as text in
// the font it names, embedded.
#ifndef KVRA2_PDF_OUTPUT_H
#define KVRA2_PDF_OUTPUT_H

#include "core/kvra2_core.h"
#include "writers/page_style.h"
#include "writers/write_error.h"

#include <cstdio>

namespace kvra2 {

enum class PageKind { Pdf, PostScript, Eps };

bool writePdf(const SymbolDescription& symbol, const PageStyle& style, std::FILE* out, WriteError& error);

// Every symbol in one file: each on a page of its own size, or, with a
// sheet in style, row by row in the sheet's grid, a new page when one is
// full. The symbols share the style's turn and colours.
bool writePdfPages(const SymbolDescription* const* symbols, std::size_t count, const PageStyle& style, std::FILE* out,
                   WriteError& error);

// The same as PDF, PostScript (pages and sheets as PDF's) or Encapsulated
// PostScript (one label, its page the bounding box; no sheet).
bool writePages(const SymbolDescription* const* symbols, std::size_t count, PageKind kind, const PageStyle& style,
                std::FILE* out, WriteError& error);

}  // namespace kvra2

#endif
