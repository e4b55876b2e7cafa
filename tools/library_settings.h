// Hands the options that name library settings to the library's setters.
#ifndef KVRA2_TOOL_LIBRARY_SETTINGS_H
#define KVRA2_TOOL_LIBRARY_SETTINGS_H

#include "tool_options.h"

// Every setting the options leave out keeps the library's default.
void applyLibrarySettings(const ToolOptions& options);

// Stores a data text; false when it is longer than the library accepts.
bool storeDataText(const std::string& data);

// The longest data text the library stores.
constexpr std::size_t kLongestDataText = 99;

#endif
