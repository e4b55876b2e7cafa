// SVG files: the described symbol in millimetres, one rectangle per bar and
// the human-readable line as text.
#ifndef KVRA2_SVG_OUTPUT_H
#define KVRA2_SVG_OUTPUT_H

#include "core/kvra2_core.h"
#include "writers/page_style.h"
#include "writers/write_error.h"

#include <cstdio>
#include <string>

namespace kvra2 {

// Turned and coloured as style says (black on white, upright by default).
std::string svgDocument(const SymbolDescription& symbol, const PageStyle& style = PageStyle());

bool writeSvg(const SymbolDescription& symbol, const PageStyle& style, std::FILE* out, WriteError& error);

}  // namespace kvra2

#endif
