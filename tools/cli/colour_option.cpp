#include "cli/colour_option.h"

#include <cstring>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::uint32_t> parseColour(const char* text, bool transparentAllowed) {
    if (transparentAllowed && std::strcmp(text, "transparent") == 0) return kTransparent;
    if (*text == '#') ++text;
    if (std::strlen(text) != 6) return std::nullopt;
    std::uint32_t rgb = 0;
    for (int i = 0; i < 6; ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    return 0xFF000000u | rgb;
}
