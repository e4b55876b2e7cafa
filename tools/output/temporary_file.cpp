#include "output/temporary_file.h"

#include "output/ending_signals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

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
    removeRegisteredFile(file.path);
}
