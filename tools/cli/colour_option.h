// --fg and --bg: colours as the command line gives them.
#ifndef KVRA2_TOOL_COLOUR_OPTION_H
#define KVRA2_TOOL_COLOUR_OPTION_H

#include <cstdint>
#include <optional>

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kTransparent = 0x00000000;

// "RRGGBB" in hex, with or without a leading '#', as opaque ARGB; with
// transparentAllowed also "transparent". Nothing for any other text.
std::optional<std::uint32_t> parseColour(const char* text, bool transparentAllowed);

#endif
