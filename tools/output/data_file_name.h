// --name: a batch's file names made from each line's data. In the pattern's
// last component "{data}" stands for the line's text made safe as a file
// name and "{line}" for its line number as the numbered names write it.
#ifndef KVRA2_TOOL_DATA_FILE_NAME_H
#define KVRA2_TOOL_DATA_FILE_NAME_H

#include <cstddef>
#include <optional>
#include <string>

// The most bytes of a line's text that go into a name.
constexpr std::size_t kLongestDataInName = 128;

// False, with the message, for a pattern that names every line's file alike
// or has a placeholder in its folder.
bool checkNamePattern(const std::string& pattern, std::string& error);

// The text as one file name component: no '/', no control bytes, no leading
// '.', at most kLongestDataInName bytes, cut between UTF-8 characters.
std::string safeFileName(const std::string& text);

// Makes the pattern's folder, and those above it, where missing: only
// inside the working folder (a relative folder without "..", or an
// absolute one below the working folder), since the pattern may come from
// outside. A folder elsewhere must exist already. False, with the message,
// when the folder is not there and cannot or may not be made.
bool makeNameFolder(const std::string& pattern, std::string& error);

// The path of line number line's file, in the pattern's folder; nothing,
// with the message, when the name would not fit the folder or leave it.
std::optional<std::string> namedOutputPath(const std::string& pattern, const std::string& text, long line,
                                           std::string& error);

#endif
