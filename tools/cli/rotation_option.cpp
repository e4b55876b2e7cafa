#include "cli/rotation_option.h"

#include <cstring>
#include <string>

std::optional<int> parseRotation(const char* text) {
    for (int degrees : {0, 90, 180, 270}) {
        if (std::strcmp(text, std::to_string(degrees).c_str()) == 0) return degrees;
    }
    return std::nullopt;
}
