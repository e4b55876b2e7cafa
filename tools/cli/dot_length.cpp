#include "cli/dot_length.h"

#include "cli/number_option.h"

std::optional<DotLength> parseDotLength(const char* text) {
    if (text == nullptr) return std::nullopt;
    std::string number = text;
    bool inDots = false;
    for (const char* suffix : {"dots", "dot"}) {
        std::string s = suffix;
        if (number.size() > s.size() && number.compare(number.size() - s.size(), s.size(), s) == 0) {
            number.erase(number.size() - s.size());
            inDots = true;
            break;
        }
    }
    std::optional<float> value = parseFiniteFloat(number.c_str());
    if (!value) return std::nullopt;
    return DotLength{*value, inDots, text};
}
