// The PDF writer lives in a module of its own (kvra2-pdf.so), which the
// tool loads the first time it writes a PDF: cairo and the libraries it
// brings (pixman, X11, xcb) then cost nothing in a run that writes none.
// The module's one entry point, found by this name.
#ifndef KVRA2_PDF_MODULE_H
#define KVRA2_PDF_MODULE_H

#include "core/kvra2_core.h"
#include "writers/page_style.h"
#include "writers/write_error.h"

#include <cstdio>

namespace kvra2 {

#define KVRA2_PDF_ENTRY_POINT "kvra2WritePdf"

enum class PageKind;

using PdfEntryPoint = bool (*)(const SymbolDescription* const* symbols, std::size_t count, PageKind kind,
                               const PageStyle& style, std::FILE* out, WriteError& error);

}  // namespace kvra2

#endif
