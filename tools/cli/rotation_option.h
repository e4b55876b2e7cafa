// --rotate: a quarter turn clockwise, as label printers count them.
#ifndef KVRA2_TOOL_ROTATION_OPTION_H
#define KVRA2_TOOL_ROTATION_OPTION_H

#include <optional>

// 0, 90, 180 or 270 from its text; nothing for any other.
std::optional<int> parseRotation(const char* text);

#endif
