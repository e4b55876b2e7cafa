#include "cli/number_option.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

std::optional<float> parseFiniteFloat(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text, &end);
    if (*end != '\0' || errno == ERANGE) return std::nullopt;
    // Narrowing a value beyond the float range is undefined, so test first.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
    return static_cast<float>(value);
}
