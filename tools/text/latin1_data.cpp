#include "text/latin1_data.h"

#include "text/typed_text.h"

#include <cstdio>

namespace {

constexpr char32_t kLastLatin1 = 0xFF;

std::string codePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

bool isC0OrDelete(char32_t c) { return (c >= 0x01 && c < 0x20) || c == 0x7F; }
bool isC1(char32_t c) { return c >= 0x80 && c < 0xA0; }

// Characters that break a line, reorder or hide text, or have no glyph:
// named by number only, never written into the message.
bool showsAsItself(char32_t c) {
    if (c < 0xA0) return false;
    if (c >= 0x2000 && c <= 0x200F) return false;  // wide spaces and marks of no width
    if (c >= 0x2028 && c <= 0x202F) return false;  // line, paragraph, embedding controls
    if (c >= 0x2060 && c <= 0x206F) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF)) return false;
    if (c >= 0xE0000) return false;  // tags and private use planes
    return true;
}

std::string characterAt(std::string_view text, const TypedCharacter& c, std::size_t position) {
    std::string named = codePointName(c.codePoint);
    if (showsAsItself(c.codePoint)) named = "'" + std::string(text.substr(c.offset, c.length)) + "' (" + named + ")";
    return named + " at character " + std::to_string(position);
}

std::string nulAt(std::size_t offset) {
    return "a NUL byte at byte " + std::to_string(offset + 1) + "; no data text can hold one";
}

std::string undecodable(const UndecodableByte& bad) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02x", bad.byte);
    return std::string("byte ") + byte + " at byte " + std::to_string(bad.offset + 1) + " is not valid " + bad.charset;
}

// Why a character cannot be data, or nothing when it can.
std::optional<std::string> refusal(std::string_view text, const TypedCharacter& c, std::size_t position,
                                   DataSource source) {
    if (c.codePoint == 0) return nulAt(c.offset);
    if (c.codePoint > kLastLatin1) {
        return characterAt(text, c, position) + " is not in ISO 8859-1; Code 128 cannot carry it";
    }
    if (isC1(c.codePoint)) {
        return "control character " + characterAt(text, c, position) +
               " is no text to print; --raw passes bytes as they are";
    }
    if (source == DataSource::Line && isC0OrDelete(c.codePoint)) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "~%03u", static_cast<unsigned>(c.codePoint));
        return "control character " + characterAt(text, c, position) +
               " in a line of text; write it as the tilde escape " + escape;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> latin1Data(std::string_view text, DataSource source, std::string& error) {
    TypedText typed = decodeLocaleText(text);
    if (const auto* bad = std::get_if<UndecodableByte>(&typed)) {
        error = bad->byte == 0 ? nulAt(bad->offset) : undecodable(*bad);
        return std::nullopt;
    }
    const auto& characters = std::get<std::vector<TypedCharacter>>(typed);
    std::string latin1;
    latin1.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (std::optional<std::string> why = refusal(text, characters[i], i + 1, source)) {
            error = *why;
            return std::nullopt;
        }
        latin1.push_back(static_cast<char>(characters[i].codePoint));
    }
    return latin1;
}

std::optional<std::string> rawData(std::string_view text, std::string& error) {
    std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        error = nulAt(nul);
        return std::nullopt;
    }
    return std::string(text);
}
