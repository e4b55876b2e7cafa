// Why an output could not be written: the message, and errno's value when
// a system call failed (0 otherwise).
#ifndef KVRA2_TOOL_WRITE_ERROR_H
#define KVRA2_TOOL_WRITE_ERROR_H

#include <string>

struct WriteError {
    std::string reason;
    int code = 0;
    bool ofFolder = false;  // the folder itself refused a new file: missing, not a folder, not writable
};

// The reason as errno's text for code.
WriteError systemError(int code);

// True for failures of the file system rather than of one file (full,
// over quota, read-only, failing) or of the folder every file goes to
// (missing, not writable): no later file would fare better.
bool isStorageFailure(const WriteError& error);

#endif
