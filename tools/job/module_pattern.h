// The module string of a data text, plain or GS1.
#ifndef KVRA2_TOOL_MODULE_PATTERN_H
#define KVRA2_TOOL_MODULE_PATTERN_H

#include <optional>
#include <string>

// Plain data goes through the export; GS1 data, which the exports encode
// only into a bitmap, through the library's GS1 path.
std::optional<std::string> modulePattern(const std::string& data, bool gs1);

// Why data yields no module string, for a message.
std::string whyNoPattern(const std::string& data, bool gs1);

#endif
