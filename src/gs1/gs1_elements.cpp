#include "gs1/gs1_elements.h"

#include <cstdio>

namespace kvra2 {

namespace {

constexpr std::size_t kLongestIdentifier = 4;

}  // namespace

Gs1ElementStrings splitGs1Elements(const std::string& dataText) {
    Gs1ElementStrings result;
    std::string* data = &result.leadingData;
    std::size_t p = 0;
    while (p < dataText.size()) {
        std::size_t close = dataText[p] == '(' ? dataText.find(')', p + 1) : std::string::npos;
        if (close == std::string::npos) {
            data->push_back(dataText[p]);
            ++p;
            continue;
        }
        std::size_t length = close - p - 1;
        if (length > kLongestIdentifier) {
            data->append(dataText, p, length + 2);
        } else {
            result.elements.push_back({dataText.substr(p + 1, length), std::string(), p});
            data = &result.elements.back().data;
        }
        p = close + 1;
    }
    return result;
}

std::string printableGs1Text(const std::string& text) {
    std::string shown;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace kvra2
