#include "api/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace kvra2 {
namespace {

// An unnamed file is linked in through its /proc/self/fd name, which needs
// no privilege (AT_EMPTY_PATH would).
bool unnamedFilesLinkable() {
    static const bool linkable = access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

// The errors of a kernel or file system without O_TMPFILE.
bool unnamedFilesUnsupported(int code) { return code == EOPNOTSUPP || code == EISDIR || code == EINVAL; }

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The process id keeps processes apart, the counter threads; O_EXCL (or
// link's EEXIST) settles what is left, such as a file of a process gone.
std::string hiddenNameBeside(const std::string& path) {
    static std::atomic<unsigned long> next{0};
    const std::string folder = folderOf(path);
    std::string name = path.substr(folder.size());
    const std::string suffix = "." + std::to_string(getpid()) + "." + std::to_string(next++) + ".tmp";
    const long folderLimit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t limit = folderLimit > 0 ? static_cast<std::size_t>(folderLimit) : NAME_MAX;
    // A name that fits as the target still fits once hidden and suffixed.
    const std::size_t added = 1 + suffix.size();
    if (name.size() + added > limit) name.resize(limit > added ? limit - added : 1);
    return folder + "." + name + suffix;
}

constexpr int kNameAttempts = 100;

}  // namespace

WholeFile::~WholeFile() { discard(); }

bool WholeFile::open(const std::string& path, WriteError& error) {
    path_ = path;
    mode_t mode = 0666;  // open applies the umask
    struct stat existing {};
    const bool exists = lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = systemError(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        error = WriteError{"it exists and is not a regular file", 0};
        return false;
    }
    replaces_ = exists && S_ISREG(existing.st_mode);
    if (replaces_) mode = existing.st_mode & 0777;  // not set-user-ID and the like: the contents are new
    const std::string folder = folderOf(path);
    if (!exists && unnamedFilesLinkable()) {
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) return true;
        if (!unnamedFilesUnsupported(errno)) {
            error = systemError(errno);
            return false;
        }
    }
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        hidden_ = hiddenNameBeside(path);
        fd_ = ::open(hidden_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error = systemError(errno);
        hidden_.clear();
        return false;
    }
    if (replaces_ && fchmod(fd_, mode) != 0) {
        error = systemError(errno);
        discard();
        return false;
    }
    return true;
}

bool WholeFile::commit(WriteError& error) {
    if (fd_ < 0) {
        error = systemError(EBADF);
        return false;
    }
    if (replaces_ && fsync(fd_) != 0) {
        error = systemError(errno);
        discard();
        return false;
    }
    if (hidden_.empty()) {
        // Linked while open: the name under /proc is the descriptor's. A
        // path that appeared meanwhile is replaced as a rename would,
        // through a hidden name.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        bool linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0;
        int failure = linked ? 0 : errno;
        for (int attempt = 0; !linked && failure == EEXIST && attempt < kNameAttempts; ++attempt) {
            std::string hidden = hiddenNameBeside(path_);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                failure = errno;
                continue;
            }
            linked = std::rename(hidden.c_str(), path_.c_str()) == 0;
            failure = linked ? 0 : errno;
            if (!linked) unlink(hidden.c_str());
            break;
        }
        const int closed = close(fd_);
        const int closeFailure = errno;
        fd_ = -1;
        // File systems with unnamed files report no late write errors at
        // close; should one, the file is not known to be whole.
        if (linked && closed != 0) unlink(path_.c_str());
        if (!linked || closed != 0) {
            error = systemError(!linked ? failure : closeFailure);
            return false;
        }
        return true;
    }
    const int closed = close(fd_);
    fd_ = -1;
    if (closed != 0 || std::rename(hidden_.c_str(), path_.c_str()) != 0) {
        error = systemError(errno);
        discard();
        return false;
    }
    hidden_.clear();
    return true;
}

void WholeFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!hidden_.empty()) unlink(hidden_.c_str());
    hidden_.clear();
}

}  // namespace kvra2
