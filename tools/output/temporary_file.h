// Output files appear whole or not at all: each is written through the
// descriptor of a new temporary file in the folder of its final name, then
// put in place once. A new name gets an unnamed file (O_TMPFILE), linked
// in when complete: one change to the folder, and nothing left if the run
// ends first. A file to replace, or a file system without unnamed files,
// gets a hidden named one, renamed over the target. Nothing is ever opened
// by name a second time, so a link swapped in meanwhile is never written
// through.
#ifndef KVRA2_TOOL_TEMPORARY_FILE_H
#define KVRA2_TOOL_TEMPORARY_FILE_H

#include "output/write_error.h"

#include <cstdio>
#include <optional>
#include <string>

struct TemporaryFile {
    std::string path;             // the hidden name; for an unnamed file, its name under /proc
    bool unnamed = false;         // O_TMPFILE: linked to the target, not renamed
    std::FILE* stream = nullptr;  // buffered over mkstemp's descriptor
    bool replacesFile = false;    // a regular file of the final name is there
};

// A new, empty file beside target (same folder; unnamed for a new name, else
// hidden), with the mode of the regular file it is to replace, else the
// usual mode for a new file;
// nothing when the folder cannot take it or target exists and is neither a
// regular file nor a symbolic link.
std::optional<TemporaryFile> createTemporaryBeside(const std::string& target, WriteError& error);

// Writes out the buffer, forces a file that replaces another to disk (a
// crash then leaves the old file or the new one, never an empty one), and
// links or renames it to target; on failure the file is removed and error is set.
// A symbolic link at target is itself replaced, never followed; of a
// target with other hard links only this name gets the new file.
bool commitTemporary(TemporaryFile& file, const std::string& target, WriteError& error);

void discardTemporary(TemporaryFile& file);

#endif
