#include "label/scanned_text.h"

#include "input/escapes.h"
#include "messages/printable_text.h"

#include <cstdio>

namespace kvra2 {

namespace {

// C0 controls, DEL and the C1 range, where a prepared text also holds FNC1
// and the other function characters: Latin-1 draws none of them.
bool hasGlyph(unsigned char byte) { return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A tilde's three bytes as a caller means them: three digits naming a byte
// or FNC1.
bool wellFormedEscape(std::string_view three) {
    if (!isDigit(three[0]) || !isDigit(three[1]) || !isDigit(three[2])) return false;
    const int value = (three[0] - '0') * 100 + (three[1] - '0') * 10 + (three[2] - '0');
    return (value >= 1 && value <= 127) || value == 999;
}

std::string whatItMakes(std::string_view escape) {
    const std::string text(escape);
    char made[1] = {};
    if (expandEscapesInto(text.c_str(), made, 1) == 0) return "nothing";
    const auto byte = static_cast<unsigned char>(made[0]);
    switch (byte) {
    case '\t': return "a tab (byte 9)";
    case '\n': return "a line feed (byte 10)";
    case '\f': return "a form feed (byte 12)";
    case '\r': return "a carriage return (byte 13)";
    default: break;
    }
    char named[32];
    if (hasGlyph(byte)) {
        std::snprintf(named, sizeof named, "'%c'", static_cast<char>(byte));
    } else {
        std::snprintf(named, sizeof named, "byte %d", byte);
    }
    return named;
}

}  // namespace

std::string scannedText(std::string_view data, bool escapes) {
    std::string bytes(data);
    if (escapes) bytes.resize(expandEscapesInto(bytes.c_str(), bytes.data(), bytes.size()));
    std::string shown;
    bool gap = false;
    for (char c : bytes) {
        if (!hasGlyph(static_cast<unsigned char>(c))) {
            gap = !shown.empty();
            continue;
        }
        if (gap && shown.back() != ' ' && c != ' ') shown += ' ';
        gap = false;
        shown += c;
    }
    return shown;
}

void addEscapeWarnings(std::string_view data, Diagnostics& findings) {
    // As the expansion reads them: a tilde with three bytes behind it starts
    // an escape and takes them, whatever they are.
    for (std::size_t i = 0; i + 3 < data.size(); ++i) {
        if (data[i] != '~') continue;
        const std::string_view escape = data.substr(i, 4);
        if (!wellFormedEscape(escape.substr(1))) {
            Diagnostic warning{true,
                               "'" + printableText(escape) + "' at byte " + std::to_string(i) +
                                   " is no escape of three digits (001 to 127, or 999) and encodes " +
                                   whatItMakes(escape) + "; a tilde itself is ~126",
                               FindingKind::Escape};
            warning.position = static_cast<long>(i);
            findings.push_back(std::move(warning));
        }
        i += 3;
    }
}

}  // namespace kvra2
