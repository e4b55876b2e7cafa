// An SVG label read by a real XML parser (expat): its viewBox, the bars
// (the rectangles without a fill of their own) and the text line.
#ifndef KVRA2_TEST_SVG_DOCUMENT_H
#define KVRA2_TEST_SVG_DOCUMENT_H

#include "image_files.h"

#include <optional>
#include <string>

// Nothing when expat rejects the document or the root has no viewBox at 0 0.
std::optional<SvgSymbol> parseSvg(const std::string& document);

#endif
