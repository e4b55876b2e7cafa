#include "output/temporary_file.h"

#include "output/ending_signals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

mode_t newFileMode() {
    // Read once: umask() sets as it reads, which other threads must not see.
    static const mode_t mode = [] {
        mode_t mask = umask(0);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// An unnamed file is linked in through its /proc/self/fd name, which
// needs no privilege (AT_EMPTY_PATH would).
bool unnamedFilesLinkable() {
    static const bool linkable = access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

// The errors of a kernel or file system without O_TMPFILE.
bool unnamedFilesUnsupported(int code) { return code == EOPNOTSUPP || code == EISDIR || code == EINVAL; }

// An unnamed file in folder, for a target that does not exist; nothing,
// with error unset, where unnamed files are not to be had.
std::optional<TemporaryFile> createUnnamed(const std::string& folder, WriteError& error) {
    if (!unnamedFilesLinkable()) return std::nullopt;
    TemporaryFile file;
    // The path is complete before the file exists: nothing allocates after.
    file.path = "/proc/self/fd/" + std::string(12, '\0');
    // The mode as for any new file: open applies the umask.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (!unnamedFilesUnsupported(errno)) {
            error = systemError(errno);
            error.ofFolder = true;
        }
        return std::nullopt;
    }
    file.path.resize(std::strlen("/proc/self/fd/"));
    file.path += std::to_string(fd);
    file.unnamed = true;
    if ((file.stream = fdopen(fd, "wb")) == nullptr) {
        error = systemError(errno);
        close(fd);
        return std::nullopt;
    }
    return file;
}

// Links a complete unnamed file in as target; a target that appeared
// meanwhile is replaced, as a rename would, through a hidden name.
bool linkUnnamed(const TemporaryFile& file, const std::string& target, int& failure) {
    if (linkat(AT_FDCWD, file.path.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) {
        failure = errno;
        return false;
    }
    std::size_t slash = target.rfind('/');
    std::string hidden =
        slash == std::string::npos ? "." + target : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
    hidden += ".XXXXXX";
    if (!linkRegisteredFile(file.path.c_str(), &hidden[0])) {
        failure = errno;
        return false;
    }
    if (!renameRegisteredFile(hidden, target)) {
        failure = errno;
        removeRegisteredFile(hidden);
        return false;
    }
    return true;
}

}  // namespace

std::optional<TemporaryFile> createTemporaryBeside(const std::string& target, WriteError& error) {
    TemporaryFile file;
    mode_t mode = newFileMode();
    struct stat existing {};
    if (lstat(target.c_str(), &existing) == 0) {
        if (S_ISREG(existing.st_mode)) {
            file.replacesFile = true;
            mode = existing.st_mode & 0777;  // not set-user-ID and the like: the contents are new
        } else if (S_ISDIR(existing.st_mode)) {
            error = systemError(EISDIR);
            return std::nullopt;
        } else if (!S_ISLNK(existing.st_mode)) {
            error = WriteError{"it exists and is not a regular file", 0};
            return std::nullopt;
        }
    }
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    if (!file.replacesFile && !S_ISLNK(existing.st_mode)) {
        std::optional<TemporaryFile> unnamed = createUnnamed(folder, error);
        if (unnamed || !error.reason.empty()) return unnamed;
    }
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The dot and mkstemp's suffix must not take the name over what the
    // folder allows: a name that fits as a target is shortened here.
    const long folderLimit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t limit = folderLimit > 0 ? static_cast<std::size_t>(folderLimit) : NAME_MAX;
    constexpr std::size_t kAdded = 8;  // "." and ".XXXXXX"
    if (name.size() + kAdded > limit) name.resize(limit > kAdded ? limit - kAdded : 1);
    // The path is complete before the file exists: nothing allocates after.
    file.path = folder + "." + name + ".XXXXXX";
    int fd = createRegisteredFile(&file.path[0]);
    if (fd < 0) {
        error = systemError(errno);
        error.ofFolder = true;
        return std::nullopt;
    }
    // mkstemp makes the file private; the output gets the mode chosen above.
    if (fchmod(fd, mode) != 0 || (file.stream = fdopen(fd, "wb")) == nullptr) {
        error = systemError(errno);
        close(fd);
        removeRegisteredFile(file.path);
        return std::nullopt;
    }
    return file;
}

bool commitTemporary(TemporaryFile& file, const std::string& target, WriteError& error) {
    bool written = std::fflush(file.stream) == 0 && (!file.replacesFile || fsync(fileno(file.stream)) == 0);
    int writeErrno = errno;
    if (file.unnamed) {
        // Linked while open: the name under /proc is the descriptor's.
        int linkErrno = 0;
        bool linked = written && linkUnnamed(file, target, linkErrno);
        bool closed = std::fclose(file.stream) == 0;
        int closeErrno = errno;
        file.stream = nullptr;
        // File systems with unnamed files report no late write errors at
        // close; should one, the file is not known to be whole.
        if (linked && !closed) unlink(target.c_str());
        if (!linked || !closed) {
            error = systemError(!written ? writeErrno : !linked ? linkErrno : closeErrno);
            return false;
        }
        return true;
    }
    bool closed = std::fclose(file.stream) == 0;
    int closeErrno = errno;
    file.stream = nullptr;
    if (!written || !closed) {
        error = systemError(!written ? writeErrno : closeErrno);
        removeRegisteredFile(file.path);
        return false;
    }
    if (!renameRegisteredFile(file.path, target)) {
        error = systemError(errno);
        removeRegisteredFile(file.path);
        return false;
    }
    return true;
}

void discardTemporary(TemporaryFile& file) {
    if (file.stream != nullptr) std::fclose(file.stream);
    file.stream = nullptr;
    if (!file.unnamed) removeRegisteredFile(file.path);
}
