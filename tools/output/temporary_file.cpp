#include "output/temporary_file.h"

#include "output/ending_signals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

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

std::string folderOf(const std::string& target) {
    std::size_t slash = target.rfind('/');
    return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

// The pattern of a hidden name beside target, for mkstemp: the dot and the
// suffix must not take the name over what the folder allows, so a name
// that fits as a target is shortened here.
std::string hiddenPatternBeside(const std::string& target) {
    std::string folder = folderOf(target);
    std::string name = target.substr(folder.size());
    const long folderLimit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t limit = folderLimit > 0 ? static_cast<std::size_t>(folderLimit) : NAME_MAX;
    constexpr std::size_t kAdded = 8;  // "." and ".XXXXXX"
    if (name.size() + kAdded > limit) name.resize(limit > kAdded ? limit - kAdded : 1);
    return folder + "." + name + ".XXXXXX";
}

enum class Found { Nothing, RegularFile, SymbolicLink, Refused };

// What stands at target; for a regular file, mode becomes the one the new
// file takes over; for anything but a file or a link, error says why it
// stays.
Found lookAt(const std::string& target, mode_t& mode, WriteError& error) {
    struct stat existing {};
    if (lstat(target.c_str(), &existing) != 0) return Found::Nothing;
    if (S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 0777;  // not set-user-ID and the like: the contents are new
        return Found::RegularFile;
    }
    if (S_ISLNK(existing.st_mode)) return Found::SymbolicLink;
    error = S_ISDIR(existing.st_mode) ? systemError(EISDIR) : WriteError{"it exists and is not a regular file", 0};
    return Found::Refused;
}

// An unnamed file in folder; nothing, with errno set, where the folder
// refuses one or unnamed files are not to be had.
std::optional<TemporaryFile> createUnnamed(const std::string& folder) {
    TemporaryFile file;
    // The path is complete before the file exists: nothing allocates after.
    file.path = "/proc/self/fd/" + std::string(12, '\0');
    // The mode as for any new file: open applies the umask.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return std::nullopt;
    file.path.resize(std::strlen("/proc/self/fd/"));
    file.path += std::to_string(fd);
    file.unnamed = true;
    file.fd = fd;
    return file;
}

// A hidden named file beside target with mode; nothing, with error set,
// when the folder refuses it.
std::optional<TemporaryFile> createNamed(const std::string& target, mode_t mode, WriteError& error) {
    TemporaryFile file;
    // The path is complete before the file exists: nothing allocates after.
    file.path = hiddenPatternBeside(target);
    int fd = createRegisteredFile(&file.path[0]);
    if (fd < 0) {
        error = systemError(errno);
        error.ofFolder = true;
        return std::nullopt;
    }
    // mkstemp makes the file private; the output gets the mode chosen.
    if (fchmod(fd, mode) != 0) {
        error = systemError(errno);
        close(fd);
        removeRegisteredFile(file.path);
        return std::nullopt;
    }
    file.fd = fd;
    return file;
}

// A complete unnamed file put over what stands at target, as a rename
// would: through a hidden name that lives between a link and a rename.
bool replaceThroughHiddenName(const TemporaryFile& file, const std::string& target, WriteError& error) {
    std::string hidden = hiddenPatternBeside(target);
    if (!replaceByLink(file.path.c_str(), &hidden[0], target)) {
        error = systemError(errno);
        return false;
    }
    return true;
}

// Links a complete unnamed file in as target. A name found taken is looked
// at only then: a regular file is replaced by the new one with its mode,
// forced to disk first; a symbolic link is replaced; anything else stays.
bool linkUnnamed(const TemporaryFile& file, const std::string& target, WriteError& error) {
    // A name that goes as it is looked at is linked again; a few rounds
    // against a name that keeps coming and going.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (linkat(AT_FDCWD, file.path.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) {
            error = systemError(errno);
            return false;
        }
        mode_t mode = newFileMode();
        switch (lookAt(target, mode, error)) {
        case Found::Nothing: continue;
        case Found::Refused: return false;
        case Found::RegularFile:
            if (fchmod(file.fd, mode) != 0 || fsync(file.fd) != 0) {
                error = systemError(errno);
                return false;
            }
            return replaceThroughHiddenName(file, target, error);
        case Found::SymbolicLink: return replaceThroughHiddenName(file, target, error);
        }
    }
    error = systemError(EEXIST);
    return false;
}

bool commitUnnamed(TemporaryFile& file, const std::string& target, WriteError& error) {
    // Linked while open: the name under /proc is the descriptor's.
    bool linked = false;
    try {
        linked = linkUnnamed(file, target, error);
    } catch (const std::bad_alloc&) {
        discardTemporary(file);
        throw;
    }
    bool closed = close(file.fd) == 0;
    int closeErrno = errno;
    file.fd = -1;
    // File systems with unnamed files report no late write errors at
    // close; should one, the file is not known to be whole.
    if (linked && !closed) {
        unlink(target.c_str());
        error = systemError(closeErrno);
    }
    return linked && closed;
}

}  // namespace

std::optional<TemporaryFile> createTemporaryBeside(const std::string& target, WriteError& error, TargetCheck check) {
    mode_t mode = newFileMode();
    const bool looked = check == TargetCheck::First;
    Found found = looked ? lookAt(target, mode, error) : Found::Nothing;
    if (found == Found::Refused) return std::nullopt;
    int unnamedErrno = 0;
    // A file or link to replace gets an unnamed file too, put in its place
    // at the commit: a run killed meanwhile leaves no temporary name.
    if (unnamedFilesLinkable()) {
        std::optional<TemporaryFile> unnamed = createUnnamed(folderOf(target));
        if (unnamed) return unnamed;
        unnamedErrno = errno;
    }
    // No unnamed file: what stands at target decides, and a target that
    // cannot be replaced says so before the folder's refusal does.
    if (!looked) {
        found = lookAt(target, mode, error);
        if (found == Found::Refused) return std::nullopt;
    }
    if (found == Found::Nothing && unnamedErrno != 0 && !unnamedFilesUnsupported(unnamedErrno)) {
        error = systemError(unnamedErrno);
        error.ofFolder = true;
        return std::nullopt;
    }
    std::optional<TemporaryFile> named = createNamed(target, mode, error);
    if (named) named->replacesFile = found == Found::RegularFile;
    return named;
}

int writeToTemporary(const TemporaryFile& file, const void* bytes, std::size_t length) {
    const auto* next = static_cast<const char*>(bytes);
    while (length > 0) {
        ssize_t done = write(file.fd, next, length);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return done < 0 ? errno : EIO;
        next += done;
        length -= static_cast<std::size_t>(done);
    }
    return 0;
}

bool commitTemporary(TemporaryFile& file, const std::string& target, WriteError& error) {
    if (file.unnamed) return commitUnnamed(file, target, error);
    bool written = !file.replacesFile || fsync(file.fd) == 0;
    int writeErrno = errno;
    bool closed = close(file.fd) == 0;
    int closeErrno = errno;
    file.fd = -1;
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
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    if (!file.unnamed) removeRegisteredFile(file.path);
}
