#include "temporary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::optional<TemporaryFile> createFromTemplate(const std::string& pattern, const std::string& named,
                                                std::string& error) {
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    int fd = mkstemp(path.data());
    if (fd < 0) {
        error = "cannot write '" + named + "': " + std::strerror(errno);
        return std::nullopt;
    }
    // mkstemp makes the file private; the output gets the usual mode.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return TemporaryFile{path.data()};
}

}  // namespace

std::optional<TemporaryFile> createTemporaryBeside(const std::string& target, std::string& error) {
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return createFromTemplate(folder + "." + name + ".XXXXXX", target, error);
}

std::optional<TemporaryFile> createScratchFile(std::string& error) {
    const char* folder = std::getenv("TMPDIR");
    std::string base = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    return createFromTemplate(base + "/kvra2-XXXXXX", base, error);
}

bool commitTemporary(const TemporaryFile& file, const std::string& target, std::string& error) {
    if (std::rename(file.path.c_str(), target.c_str()) == 0) return true;
    error = "cannot write '" + target + "': " + std::strerror(errno);
    discardTemporary(file);
    return false;
}

void discardTemporary(const TemporaryFile& file) { unlink(file.path.c_str()); }
