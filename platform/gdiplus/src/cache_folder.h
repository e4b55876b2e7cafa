// Files this platform keeps in the user's cache folder ($XDG_CACHE_HOME or
// ~/.cache, in kvra2/), so that later processes need not work out again
// what an earlier one did. They are read only when they are this user's
// regular files, and written whole, atomically, into a folder of the
// user's own: nothing written there can land anywhere else.
#ifndef KVRA2_PLATFORM_CACHE_FOLDER_H
#define KVRA2_PLATFORM_CACHE_FOLDER_H

#include <cstddef>
#include <string>

namespace standin {

// Where the named cache file is, from the environment; empty when there is
// no cache folder (neither variable set to an absolute path).
std::string cacheFilePath(const char* name);

// A cache file open for reading piece by piece, on the same terms as
// readCacheFile: a file that is not this user's regular file, or is larger
// than maxBytes, does not open.
class CacheFileReader {
public:
    CacheFileReader(const std::string& path, std::size_t maxBytes);
    ~CacheFileReader();
    CacheFileReader(const CacheFileReader&) = delete;
    CacheFileReader& operator=(const CacheFileReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::size_t size() const { return size_; }
    // The count bytes from offset at; false when the file holds fewer.
    bool read(std::size_t at, std::size_t count, std::string* piece) const;

private:
    int fd_ = -1;
    std::size_t size_ = 0;
};

// False, with *text untouched, when the file is absent, unreadable, a
// symbolic link, not a regular file of this user or larger than maxBytes.
bool readCacheFile(const std::string& path, std::size_t maxBytes, std::string* text);

// Writes the whole file anew: a temporary file in the same folder, renamed
// over the old one. The cache folder is made when missing; a folder that is
// a symbolic link or not the user's own is refused. Temporaries of the file
// that earlier writers left (stopped by a signal, say) are removed once
// they are a minute old. False when nothing was written.
bool writeCacheFile(const std::string& path, const std::string& text);

}  // namespace standin

#endif
