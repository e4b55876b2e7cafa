// DATA '-': the data text is one line of standard input.
#ifndef KVRA2_TOOL_DATA_LINE_H
#define KVRA2_TOOL_DATA_LINE_H

#include <cstdio>
#include <optional>
#include <string>

// The first line of in without its line break (LF or CR LF); what follows
// it is left unread, so that a line typed at a terminal needs no end of
// file. Nothing, with the message in error, when the line is longer than
// any data text in the longest character set could be, or cannot be read.
std::optional<std::string> readDataLine(std::FILE* in, std::string& error);

#endif
