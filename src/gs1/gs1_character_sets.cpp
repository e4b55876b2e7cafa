#include "gs1/gs1_character_sets.h"

#include <cstdio>

namespace kvra2 {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

bool inCset82(char c) {
    static const std::string kPunctuation = "!\"%&'()*+,-./:;<=>?_";
    return isDigit(c) || isUpper(c) || isLower(c) || (c != '\0' && kPunctuation.find(c) != std::string::npos);
}

bool inCset39(char c) { return isDigit(c) || isUpper(c) || c == '#' || c == '-' || c == '/'; }

bool inCset64(char c) { return isDigit(c) || isUpper(c) || isLower(c) || c == '-' || c == '_'; }

bool inSet(char charset, char c) {
    switch (charset) {
    case 'N': return isDigit(c);
    case 'X': return inCset82(c);
    case 'Y': return inCset39(c);
    case 'Z': return inCset64(c);
    default: return false;
    }
}

std::string shown(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7f) return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, byte == 0x20 ? "space" : "byte 0x%02X", byte);
    return text;
}

// Up to two '=' may pad a CSET 64 component at its end, and then only when
// its length is a multiple of three.
std::size_t paddingAllowedFrom(const std::string& component) {
    std::size_t end = component.size();
    std::size_t padded = end;
    while (padded > 0 && end - padded < 2 && component[padded - 1] == '=') --padded;
    return padded < end && end % 3 == 0 ? padded : end;
}

}  // namespace

const char* gs1CharsetName(char charset) {
    switch (charset) {
    case 'N': return "digits";
    case 'X': return "CSET 82";
    case 'Y': return "CSET 39";
    case 'Z': return "CSET 64";
    default: return "no character set";
    }
}

std::string gs1CharsetProblem(char charset, const std::string& component, std::size_t firstPosition) {
    std::size_t checkedEnd = charset == 'Z' ? paddingAllowedFrom(component) : component.size();
    for (std::size_t i = 0; i < component.size(); ++i) {
        if (i < checkedEnd ? inSet(charset, component[i]) : component[i] == '=') continue;
        std::string where = shown(component[i]) + " at character " + std::to_string(firstPosition + i);
        if (charset == 'N') return where + " is not a digit";
        if (charset == 'Z' && component[i] == '=')
            return where + ": '=' pads only the end of a length that is a multiple of 3";
        return where + " is not in " + gs1CharsetName(charset);
    }
    return "";
}

}  // namespace kvra2
