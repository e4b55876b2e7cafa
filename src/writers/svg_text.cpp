#include "writers/svg_text.h"

#include "text_conversion.h"

#include <vector>

namespace kvra2 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// XML 1.0's characters without the ones it discourages: C0 controls but
// tab, line feed and carriage return; DEL and the C1 controls; the
// non-characters U+FDD0-U+FDEF and the last two of every plane.
bool allowedInXml(char32_t c) {
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    if (c >= 0x7F && c <= 0x9F) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c >= 0xFDD0 && c <= 0xFDEF) return false;
    if ((c & 0xFFFE) == 0xFFFE) return false;
    return c <= 0x10FFFF;
}

// Code points of UTF-16, a surrogate without its partner as itself (and
// so refused above).
std::vector<char32_t> codePointsOf(const std::vector<char16_t>& units) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Markup characters as entities; tab, line feed and carriage return as
// references, which a parser keeps as they are in text and in attributes.
void appendEscaped(char32_t c, std::string& out) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\t': out += "&#9;"; break;
    case '\n': out += "&#10;"; break;
    case '\r': out += "&#13;"; break;
    default: appendUtf8(allowedInXml(c) ? c : kReplacement, out);
    }
}

// Latin-1 bytes are the code points of the same number.
std::vector<char16_t> unitsOf(const char* text, TextCharset charset) {
    if (charset == TextCharset::Latin1) {
        std::vector<char16_t> units;
        for (const char* c = text; *c != '\0'; ++c) units.push_back(static_cast<unsigned char>(*c));
        return units;
    }
    int count = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
    if (count <= 1) return {};
    std::vector<char16_t> units(static_cast<std::size_t>(count));
    MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, units.data(), count);
    units.pop_back();  // the terminator
    return units;
}

}  // namespace

std::string svgCharacterData(const char* text, TextCharset charset) {
    std::string out;
    for (char32_t c : codePointsOf(unitsOf(text, charset))) appendEscaped(c, out);
    return out;
}

}  // namespace kvra2
