#include "cache_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace standin {
namespace {

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// The user's cache folder may itself be a link (to another disk, say).
bool usableBaseFolder(const std::string& folder) {
    if (folder.empty()) return false;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The project's own folder in it must be a real folder of this user, so
// that nothing written there lands somewhere else. *made: this call made it.
bool ownFolder(const std::string& folder, bool* made) {
    if (folder.empty()) return false;
    *made = mkdir(folder.c_str(), 0700) == 0;
    if (!*made && errno != EEXIST) return false;
    struct stat info;
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A writer stopped by a signal or a crash leaves its temporary (the file's
// name, a dot and mkstemp's six characters). One untouched for this long
// is no live writer's.
constexpr time_t kStaleTemporarySeconds = 60;

void removeStaleTemporaries(const std::string& folder, const std::string& fileName) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (length != fileName.size() + 7 ||
            fileName.compare(0, fileName.size(), entry->d_name, fileName.size()) != 0 ||
            entry->d_name[fileName.size()] != '.') {
            continue;
        }
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid() && now - info.st_mtime > kStaleTemporarySeconds) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

}  // namespace

std::string cacheFilePath(const char* name) {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cacheHome != nullptr && cacheHome[0] == '/') {
        base = cacheHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return std::string();
        base = std::string(home) + "/.cache";
    }
    return base + "/kvra2/" + name;
}

CacheFileReader::CacheFileReader(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return;
    // Without O_NONBLOCK a FIFO in the file's place would block the open
    // for ever; whatever is not a regular file is then refused by fstat.
    fd_ = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat info;
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        static_cast<std::size_t>(info.st_size) <= maxBytes) {
        size_ = static_cast<std::size_t>(info.st_size);
        return;
    }
    close(fd_);
    fd_ = -1;
}

CacheFileReader::~CacheFileReader() {
    if (fd_ >= 0) close(fd_);
}

bool CacheFileReader::read(std::size_t at, std::size_t count, std::string* piece) const {
    if (fd_ < 0 || at > size_ || size_ - at < count) return false;
    piece->resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = pread(fd_, &(*piece)[got], count - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool readCacheFile(const std::string& path, std::size_t maxBytes, std::string* text) {
    const CacheFileReader file(path, maxBytes);
    std::string read;
    if (!file.isOpen() || !file.read(0, file.size(), &read)) return false;
    *text = std::move(read);
    return true;
}

bool writeCacheFile(const std::string& path, const std::string& text) {
    const std::string folder = folderOf(path);
    bool made = false;
    if (!usableBaseFolder(folderOf(folder)) || !ownFolder(folder, &made)) return false;
    // A folder just made holds no temporaries.
    if (!made) removeStaleTemporaries(folder, path.substr(folder.size() + 1));
    std::string temporary = path + ".XXXXXX";
    // mkstemp creates the file exclusively (a link in its place makes it
    // fail), readable by the user alone.
    int fd = mkstemp(&temporary[0]);
    if (fd < 0) return false;
    bool written = writeAll(fd, text);
    written = close(fd) == 0 && written;
    // rename replaces a link at the path itself, never what it points to.
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace standin
