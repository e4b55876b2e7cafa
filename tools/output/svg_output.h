// SVG files: the symbol's geometry in millimetres, one rectangle per bar and
// the human-readable line as text, laid out as the library lays out the bitmap.
#ifndef KVRA2_TOOL_SVG_OUTPUT_H
#define KVRA2_TOOL_SVG_OUTPUT_H

#include <string>

// The document for a module string under the library's current settings.
std::string svgDocument(const std::string& modules);

bool writeSvg(const std::string& modules, const std::string& path, std::string& error);

#endif
