// A verified image comes from anywhere: only a regular file of a bounded
// size is read, so that a device or FIFO never fills memory or blocks.
#include "verify/reflectance_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kvra2 {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

const char* notRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

}  // namespace

bool readImageFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    // Non-blocking: opening a FIFO must not wait for a writer.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (file.fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "cannot read " + path + ": " + notRegular(status.st_mode);
        return false;
    }
    if (static_cast<std::uint64_t>(status.st_size) > kLargestImageFileBytes) {
        error = "cannot read " + path + ": it is larger than " + std::to_string(kLargestImageFileBytes >> 20) +
                " MB, the largest image file verified";
        return false;
    }
    // What the file held when it was opened, no more: one that grows is read
    // as it was.
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return true;
}

}  // namespace kvra2
