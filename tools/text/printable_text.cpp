#include "text/printable_text.h"

#include <kvra2/findings.h>

std::string printableText(std::string_view bytes) {
    std::string shown(kvra2_printable_text(bytes.data(), bytes.size(), nullptr, 0), '\0');
    kvra2_printable_text(bytes.data(), bytes.size(), shown.data(), shown.size() + 1);
    return shown;
}
