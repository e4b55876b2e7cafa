// Text as the user typed it, in the character set of the process's locale
// (LC_CTYPE), read into Unicode characters that remember their bytes.
#ifndef KVRA2_TOOL_TYPED_TEXT_H
#define KVRA2_TOOL_TYPED_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct TypedCharacter {
    char32_t codePoint;
    std::size_t offset;  // of its first byte in the text
    std::size_t length;  // its bytes
};

// The first byte that does not begin or continue a character of the
// character set.
struct UndecodableByte {
    std::size_t offset;
    unsigned char byte;
    std::string charset;  // as the message names it, "UTF-8" for instance
};

using TypedText = std::variant<std::vector<TypedCharacter>, UndecodableByte>;

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
TypedText decodeUtf8(std::string_view text);

// In the character set that setlocale(LC_CTYPE, "") chose. The "C" and
// POSIX locales, whose set is ASCII, read UTF-8: the locale of a process
// nobody configured says nothing about the bytes, and UTF-8 is what modern
// systems type. Other sets go through iconv.
TypedText decodeLocaleText(std::string_view text);

#endif
