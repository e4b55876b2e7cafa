#include "output/temporary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The one temporary file in the making, removed when a signal ends the run
// (Ctrl-C during a long batch), so that no stray file stays behind.
char pendingPath[4096];
volatile std::sig_atomic_t pathPending = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removePendingAndEnd(int signal) {
    if (pathPending) unlink(pendingPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchForSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal : kEndingSignals) std::signal(signal, removePendingAndEnd);
}

void setPending(const std::string& path) {
    watchForSignals();
    pathPending = 0;
    if (path.size() >= sizeof pendingPath) return;
    std::memcpy(pendingPath, path.c_str(), path.size() + 1);
    pathPending = 1;
}

std::optional<TemporaryFile> createFromTemplate(const std::string& pattern, const std::string& named,
                                                std::string& error) {
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    int fd = mkstemp(path.data());
    if (fd < 0) {
        error = "cannot write '" + named + "': " + std::strerror(errno);
        return std::nullopt;
    }
    setPending(path.data());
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
    if (std::rename(file.path.c_str(), target.c_str()) == 0) {
        pathPending = 0;
        return true;
    }
    error = "cannot write '" + target + "': " + std::strerror(errno);
    discardTemporary(file);
    return false;
}

void discardTemporary(const TemporaryFile& file) {
    unlink(file.path.c_str());
    pathPending = 0;
}
