// Output files appear whole or not at all: each is written to a temporary
// file in the folder of its final name and renamed into place.
#ifndef KVRA2_TOOL_TEMPORARY_FILE_H
#define KVRA2_TOOL_TEMPORARY_FILE_H

#include <optional>
#include <string>

struct TemporaryFile {
    std::string path;
};

// A new, empty file beside target (same folder, hidden name); nothing and a
// message naming target when the folder cannot take it.
std::optional<TemporaryFile> createTemporaryBeside(const std::string& target, std::string& error);

// A new, empty file in the system's temporary folder.
std::optional<TemporaryFile> createScratchFile(std::string& error);

// Renames the file to target; on failure it is removed and error is set.
bool commitTemporary(const TemporaryFile& file, const std::string& target, std::string& error);

void discardTemporary(const TemporaryFile& file);

#endif
