#ifndef KVRA2_TOOL_FILE_CONTENTS_H
#define KVRA2_TOOL_FILE_CONTENTS_H

#include <string>

// Writes the bytes as the whole file at path; on failure error says why.
bool writeFileContents(const std::string& path, const std::string& contents, std::string& error);

#endif
