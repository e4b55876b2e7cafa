// Hands the options that name library settings to the library's setters.
#ifndef KVRA2_TOOL_LIBRARY_SETTINGS_H
#define KVRA2_TOOL_LIBRARY_SETTINGS_H

#include "render/symbol_geometry.h"
#include "cli/tool_options.h"

// Every setting the options leave out keeps the library's default.
void applyLibrarySettings(const ToolOptions& options);

// Stores a data text; false when it is longer than the library accepts.
bool storeDataText(const std::string& data);

// The symbol's geometry as the library holds it now, for the sizes that no
// export offers (the SVG's millimetres, the sizes a refused bitmap had).
SymbolLayout currentSymbolLayout();

// The longest data text the library stores.
constexpr std::size_t kLongestDataText = 99;

#endif
