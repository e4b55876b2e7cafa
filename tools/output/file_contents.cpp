#include "output/file_contents.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool writeFileContents(const std::string& path, const std::string& contents, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    int savedErrno = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}
