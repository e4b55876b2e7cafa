// Output files appear whole or not at all: each is written through the
// descriptor of a new temporary file in the folder of its final name, then
// put in place once. Where the file system has unnamed files (O_TMPFILE)
// every output gets one, so that a run that ends while it is written, even
// by SIGKILL, leaves nothing: a free name has it linked in when complete,
// one change to the folder, without a look at the name first. A name found taken at
// the link (or before, when looked at first) is looked at then: a file or
// a symbolic link there is replaced by a link of the complete file to a
// hidden name renamed over it at once, the hidden name living between
// those two calls only (a SIGKILL there leaves it, with the whole file). A file system without unnamed files gets a
// hidden named one, renamed over the target. Nothing is ever opened by name a second time, so a link swapped in
// meanwhile is never written through. Bytes go straight to the descriptor: no stdio stream per file.
#ifndef KVRA2_TOOL_TEMPORARY_FILE_H
#define KVRA2_TOOL_TEMPORARY_FILE_H

#include "output/write_error.h"

#include <cstddef>
#include <optional>
#include <string>

struct TemporaryFile {
    std::string path;           // the hidden name; for an unnamed file, its name under /proc
    bool unnamed = false;       // O_TMPFILE: linked to the target, not renamed
    int fd = -1;                // open until committed or discarded
    bool replacesFile = false;  // a named one: a regular file of the final name is there
};

// When a target that cannot be replaced is found: at the commit (a free
// name is not looked at: the many files of a batch), or at once, before the
// file is made (an output that takes a whole batch to write).
enum class TargetCheck { AtCommit, First };

// A new, empty file beside target (same folder; unnamed where the file
// system allows, else hidden), a named one with the mode of the regular
// file it is to replace, else the usual mode for a new file; nothing when
// the folder cannot take it or target exists and is neither a regular file
// nor a symbolic link (an unnamed file made without a look learns that at
// the commit).
std::optional<TemporaryFile> createTemporaryBeside(const std::string& target, WriteError& error,
                                                   TargetCheck check = TargetCheck::AtCommit);

// Every byte to the file, through interruptions and short writes: 0, or
// errno's value for the failure.
int writeToTemporary(const TemporaryFile& file, const void* bytes, std::size_t length);

// Forces a file that replaces another to disk (a crash then leaves the old
// file or the new one, never an empty one), gives it the replaced file's
// mode, and links or renames it to target; on failure the file is removed
// and error is set, with the message a look at target first would have
// given when target is a folder or a special file.
// A symbolic link at target is itself replaced, never followed; of a
// target with other hard links only this name gets the new file.
bool commitTemporary(TemporaryFile& file, const std::string& target, WriteError& error);

void discardTemporary(TemporaryFile& file);

#endif
