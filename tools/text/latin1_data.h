// DATA as the user typed it made the bytes the symbol carries: Code 128's
// extended characters are those of ISO/IEC 8859-1, so each typed
// character becomes its Latin-1 byte, or the text is refused.
#ifndef KVRA2_TOOL_LATIN1_DATA_H
#define KVRA2_TOOL_LATIN1_DATA_H

#include <optional>
#include <string>
#include <string_view>

enum class DataSource {
    Argument,  // the DATA argument: control characters as typed are data
    Line,      // a line of --batch or standard input: they are refused
};

// The Latin-1 bytes of text read in the locale's character set; nothing,
// with one line for the message in error, for a character outside Latin-1,
// bytes that are not text in that set, a NUL, a C1 control character (the
// library would make 128, 129 and 134 function characters) and, in a line,
// any other control character.
std::optional<std::string> latin1Data(std::string_view text, DataSource source, std::string& error);

// --raw: the bytes as they are; only a NUL, which no data text can hold,
// is refused.
std::optional<std::string> rawData(std::string_view text, std::string& error);

#endif
