// Lines of data text from a stream: DATA '-' (one line of standard input)
// and the lines of --batch, read with a bound on their length.
#ifndef KVRA2_TOOL_DATA_LINE_H
#define KVRA2_TOOL_DATA_LINE_H

#include <kvra2/request.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

// A character takes at most four bytes in UTF-8 (and in the other sets a
// locale may use), so no longer line can hold a data text that fits.
constexpr std::size_t kLongestDataLine = std::size_t{4} * KVRA2_LONGEST_DATA;

enum class LineRead {
    Line,     // a line, its LF (or CR LF) taken off
    End,      // nothing left
    TooLong,  // more than the longest allowed: the rest of it stays unread
    Failed,   // a read error, errno set
};

// The next line of in into line, reading at most longest + 2 bytes of it,
// so that memory stays bounded whatever the stream holds.
LineRead readLineWithin(std::FILE* in, std::size_t longest, std::string& line);

// The first line of in without its line break (LF or CR LF); what follows
// it is left unread, so that a line typed at a terminal needs no end of
// file. Nothing, with the message in error, when the line is longer than
// any data text in the longest character set could be, or cannot be read.
std::optional<std::string> readDataLine(std::FILE* in, std::string& error);

// Why a line was refused as too long, for "line N is longer than ...".
std::string tooLongReason();

#endif
