// A file written at a path whole or not at all: through a new file in the
// path's folder, put in place once complete. A new name gets an unnamed
// file (O_TMPFILE) linked in at the end: one change to the folder, nothing
// left behind if the process dies first. A file to replace, or a file
// system without unnamed files, gets a hidden named one, renamed over the
// path. Nothing is opened by name a second time, so a link swapped in
// meanwhile is never written through.
#ifndef KVRA2_API_WHOLE_FILE_H
#define KVRA2_API_WHOLE_FILE_H

#include "writers/write_error.h"

#include <string>

namespace kvra2 {

class WholeFile {
public:
    WholeFile() = default;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    // Discards the new file unless it was committed.
    ~WholeFile();

    // The new, empty file for path: with the mode of the regular file it is
    // to replace, else a new file's (0666 less the umask). False, with
    // error, when the folder cannot take it or path is there and is neither
    // a regular file nor a symbolic link.
    bool open(const std::string& path, WriteError& error);

    // The descriptor to write the contents to.
    int descriptor() const { return fd_; }

    // Closes the file and puts it in place of path (a symbolic link there is
    // replaced, not followed); a file that replaces another is synced first,
    // so that a crash leaves the old contents or the new, never an empty
    // file. False, with error, and nothing left behind, on failure.
    bool commit(WriteError& error);

private:
    void discard();

    std::string path_;
    std::string hidden_;  // the named file's name; empty for an unnamed one
    bool replaces_ = false;
    int fd_ = -1;
};

}  // namespace kvra2

#endif
