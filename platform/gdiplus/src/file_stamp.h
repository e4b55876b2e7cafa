// What a file or folder looked like when an answer about fonts was worked
// out: if any of it differs now, the answer may be stale.
#ifndef KVRA2_PLATFORM_FILE_STAMP_H
#define KVRA2_PLATFORM_FILE_STAMP_H

#include <cstdint>
#include <string>

namespace standin {

struct FileStamp {
    bool present = false;  // false: nothing at the path (every other field 0)
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // st_mtim
    std::int64_t changedNs = 0;   // st_ctim: also moves when a file is replaced keeping its mtime
    std::uint64_t inode = 0;

    bool operator==(const FileStamp& other) const {
        return present == other.present && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs && inode == other.inode;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The path's stamp now (symbolic links followed, as fontconfig follows them).
FileStamp stampOf(const std::string& path);

// The wall clock in nanoseconds, on the scale of the stamps.
std::int64_t wallClockNs();

}  // namespace standin

#endif
