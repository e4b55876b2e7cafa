#include "file_stamp.h"

#include <sys/stat.h>
#include <ctime>

namespace standin {
namespace {

std::int64_t nanosecondsOf(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

FileStamp stampOf(const std::string& path) {
    FileStamp stamp;
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) return stamp;
    stamp.present = true;
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedNs = nanosecondsOf(info.st_mtim);
    stamp.changedNs = nanosecondsOf(info.st_ctim);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

std::int64_t wallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanosecondsOf(now);
}

}  // namespace standin
