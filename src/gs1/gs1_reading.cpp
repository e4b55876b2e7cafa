#include "gs1/gs1_reading.h"

#include "gs1/gs1_syntax_table.h"
#include "messages/printable_text.h"

#include <algorithm>
#include <cctype>

namespace kvra2 {

namespace {

constexpr std::size_t kShortestAi = 2;
constexpr std::size_t kLongestAi = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(const std::string& text) {
    for (char c : text) {
        if (!isDigit(c)) return false;
    }
    return !text.empty();
}

std::string characterAt(std::size_t position) { return "at character " + std::to_string(position + 1); }

Gs1Reading failed(long position, std::string text) {
    Gs1Reading reading;
    reading.errors.push_back({"", position, std::move(text)});
    return reading;
}

std::size_t predefinedLengthOf(const Gs1AiRule& rule) {
    std::size_t length = 0;
    for (int i = 0; i < rule.componentCount; ++i) length += static_cast<std::size_t>(rule.components[i].longest);
    return length;
}

// The AI in brackets at p (text[p] == open), or "" when the brackets hold
// no AI of two to four digits; close receives the closing bracket's place.
std::string bracketedAi(const std::string& text, std::size_t p, char close, std::size_t& closing) {
    closing = text.find(close, p + 1);
    if (closing == std::string::npos) return "";
    std::string ai = text.substr(p + 1, closing - p - 1);
    if (ai.size() < kShortestAi || ai.size() > kLongestAi || !allDigits(ai)) return "";
    return ai;
}

// "[01]09501101530003[10]AB": another encoder's notation, whose values take
// '(' and ')' as they are, since '[' is no character of GS1's sets.
Gs1Reading readSquareBrackets(const std::string& text) {
    Gs1Reading reading;
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t closing = 0;
        std::string ai = bracketedAi(text, p, ']', closing);
        if (ai.empty()) {
            return failed(static_cast<long>(p), "'[' " + characterAt(p) + " opens no AI of two to four digits");
        }
        std::size_t next = text.find('[', closing + 1);
        if (next == std::string::npos) next = text.size();
        reading.elements.push_back({ai, text.substr(closing + 1, next - closing - 1), p});
        p = next;
    }
    return reading;
}

bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

// Percent-decoded text; false for a '%' without two hexadecimal digits,
// whose offset goes to badPercent.
bool percentDecoded(const std::string& text, std::string& decoded, std::size_t& badPercent) {
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
            badPercent = i;
            return false;
        }
        decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    return true;
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

struct Segment {
    std::string text;
    std::size_t offset;
};

// Whether the qualifiers, in their order, follow one of the key's
// sequences ("22,10,21|235"), each of whose members may be left out.
bool qualifiersFit(const Gs1AiRule& key, const std::vector<std::string>& qualifiers) {
    if (qualifiers.empty()) return true;
    for (const std::string& sequence : split(key.dlQualifiers, '|')) {
        std::vector<std::string> order = split(sequence, ',');
        std::size_t at = 0;
        bool fits = true;
        for (const std::string& q : qualifiers) {
            while (at < order.size() && order[at] != q) ++at;
            if (at == order.size()) {
                fits = false;
                break;
            }
            ++at;
        }
        if (fits) return true;
    }
    return false;
}

// The path from its primary key on, as AI/value pairs; false when the
// segments from first on are no key with qualifiers that fit it.
bool keyPath(const std::vector<Segment>& segments, std::size_t first, std::vector<Gs1Element>& elements) {
    if ((segments.size() - first) % 2 != 0) return false;
    const Gs1AiRule* key = findGs1AiRule(segments[first].text);
    if (key == nullptr || !key->dlPrimaryKey) return false;
    std::vector<std::string> qualifiers;
    for (std::size_t i = first + 2; i < segments.size(); i += 2) qualifiers.push_back(segments[i].text);
    if (!qualifiersFit(*key, qualifiers)) return false;
    elements.clear();
    for (std::size_t i = first; i < segments.size(); i += 2) {
        elements.push_back({segments[i].text, segments[i + 1].text, segments[i].offset});
    }
    return true;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

Gs1Reading readGs1Data(const std::string& text, Gs1InputForm form) {
    switch (form) {
    case Gs1InputForm::Scanned: return readGs1Scanned(text);
    case Gs1InputForm::DigitalLink: return readGs1DigitalLink(text);
    default: return readGs1Brackets(text);
    }
}

Gs1Reading readGs1Brackets(const std::string& text) {
    if (text.empty()) return failed(-1, "no AI in the data");
    if (text[0] == '[') return readSquareBrackets(text);
    if (text[0] != '(') {
        std::size_t first = text.find('(');
        return failed(0, "data '" + printableText(text.substr(0, first)) +
                             "' stands before the first AI; GS1's notation begins with an AI in parentheses, "
                             "such as (01)");
    }
    Gs1Reading reading;
    std::size_t p = 0;
    while (p < text.size()) {
        // Here text[p] is a '(' that must open an AI.
        std::size_t closing = 0;
        std::string ai = bracketedAi(text, p, ')', closing);
        if (ai.empty()) {
            return failed(static_cast<long>(p), "'(' " + characterAt(p) +
                                                    " opens no AI of two to four digits; write \\( for a '(' "
                                                    "in a value");
        }
        Gs1Element element{ai, "", p};
        p = closing + 1;
        while (p < text.size() && text[p] != '(') {
            if (text[p] == '\\' && p + 1 < text.size() && text[p + 1] == '(') ++p;
            element.data += text[p++];
        }
        reading.elements.push_back(std::move(element));
    }
    return reading;
}

Gs1Reading scanGs1ElementStrings(const std::string& text, std::size_t start, bool (*isSeparator)(char)) {
    Gs1Reading reading;
    std::size_t p = start;
    while (p < text.size()) {
        const Gs1AiRule* rule = nullptr;
        std::size_t aiLength = kShortestAi;
        for (; aiLength <= kLongestAi && p + aiLength <= text.size(); ++aiLength) {
            std::string ai = text.substr(p, aiLength);
            if (!allDigits(ai)) break;
            rule = findGs1AiRule(ai);
            if (rule != nullptr) break;
        }
        if (rule == nullptr) {
            return failed(static_cast<long>(p), "no AI that GS1 defines begins '" +
                                                    printableText(text.substr(p, kLongestAi + 4)) + "' " +
                                                    characterAt(p));
        }
        Gs1Element element{rule->ai, "", p};
        p += aiLength;
        std::size_t end = p;
        if (rule->predefinedLength) {
            end = std::min(text.size(), p + predefinedLengthOf(*rule));
        } else {
            while (end < text.size() && !isSeparator(text[end])) ++end;
        }
        element.data = text.substr(p, end - p);
        reading.elements.push_back(std::move(element));
        p = end;
        // GS1 allows FNC1 after a field of predefined length too.
        if (p < text.size() && isSeparator(text[p])) ++p;
    }
    return reading;
}

Gs1Reading readGs1Scanned(const std::string& text) {
    std::size_t start = text.rfind("]C1", 0) == 0 ? 3 : 0;
    if (start < text.size() && (text[start] == '^' || text[start] == '\x1d')) ++start;
    if (start == text.size()) return failed(-1, "no AI in the data");
    return scanGs1ElementStrings(text, start, [](char c) { return c == '^' || c == '\x1d'; });
}

Gs1Reading readGs1DigitalLink(const std::string& text) {
    std::size_t scheme = startsWithNoCase(text, "https://") ? 8 : startsWithNoCase(text, "http://") ? 7 : 0;
    if (scheme == 0) return failed(0, "a GS1 Digital Link URI begins with https:// or http://");
    std::size_t end = text.find('#');
    if (end == std::string::npos) end = text.size();
    std::size_t query = text.find('?');
    if (query == std::string::npos || query > end) query = end;
    std::size_t pathStart = text.find('/', scheme);
    if (pathStart == std::string::npos || pathStart > query) pathStart = query;

    std::vector<Segment> segments;
    for (std::size_t p = pathStart; p < query;) {
        std::size_t next = text.find('/', p + 1);
        if (next == std::string::npos || next > query) next = query;
        Segment segment{"", p + 1};
        std::size_t bad = 0;
        if (!percentDecoded(text.substr(p + 1, next - p - 1), segment.text, bad)) {
            return failed(static_cast<long>(p + 1 + bad),
                          "the '%' " + characterAt(p + 1 + bad) + " is not followed by two hexadecimal digits");
        }
        segments.push_back(std::move(segment));
        p = next;
    }
    // A trailing '/' adds an empty segment that names nothing.
    if (!segments.empty() && segments.back().text.empty()) segments.pop_back();

    Gs1Reading reading;
    bool found = false;
    for (std::size_t first = 0; first < segments.size() && !found; ++first) {
        found = keyPath(segments, first, reading.elements);
    }
    if (!found) {
        return failed(static_cast<long>(pathStart),
                      "the URI's path holds no GS1 primary key with its value and qualifiers in GS1's order, "
                      "such as /01/09501101530003/10/AB12");
    }
    if (query == end) return reading;
    std::size_t p = query + 1;
    for (const std::string& pair : split(text.substr(query + 1, end - query - 1), '&')) {
        const std::size_t at = p;
        p += pair.size() + 1;
        std::size_t equals = pair.find('=');
        std::string key = pair.substr(0, equals);
        // Other parameters than AIs are the resolver's business.
        if (!allDigits(key)) continue;
        const Gs1AiRule* rule = findGs1AiRule(key);
        if (rule == nullptr) return failed(static_cast<long>(at), "unknown AI, GS1 defines no (" + key + ")");
        if (!rule->dlAttribute) {
            return failed(static_cast<long>(at), "(" + key + ") may not stand in the query of a GS1 Digital Link URI");
        }
        Gs1Element element{key, "", at};
        std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
        std::size_t bad = 0;
        if (!percentDecoded(value, element.data, bad)) {
            const std::size_t percent = at + equals + 1 + bad;
            return failed(static_cast<long>(percent),
                          "the '%' " + characterAt(percent) + " is not followed by two hexadecimal digits");
        }
        reading.elements.push_back(std::move(element));
    }
    return reading;
}

std::string gs1SymbolText(const std::vector<Gs1Element>& elements, char separator) {
    std::string text;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        text += elements[i].ai + elements[i].data;
        const Gs1AiRule* rule = findGs1AiRule(elements[i].ai);
        if (i + 1 < elements.size() && (rule == nullptr || !rule->predefinedLength)) text += separator;
    }
    return text;
}

std::string gs1HumanReadable(const std::vector<Gs1Element>& elements) {
    std::string text;
    for (const Gs1Element& e : elements) text += "(" + e.ai + ")" + e.data;
    return text;
}

bool sameElementStrings(const std::vector<Gs1Element>& a, const std::vector<Gs1Element>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].ai != b[i].ai || a[i].data != b[i].data) return false;
    }
    return true;
}

}  // namespace kvra2
