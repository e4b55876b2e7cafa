// A length given in millimetres ("0.05") or in printer dots ("1dot",
// "2dots"), as --bwr takes it.
#ifndef KVRA2_TOOL_DOT_LENGTH_H
#define KVRA2_TOOL_DOT_LENGTH_H

#include <optional>
#include <string>

struct DotLength {
    float value;
    bool inDots;          // value counts dots at --dpi, not millimetres
    std::string written;  // as the user wrote it, for messages
};

// Nothing when the text is no finite number, with or without the suffix.
std::optional<DotLength> parseDotLength(const char* text);

#endif
