// The font answers one process worked out with fontconfig, kept in a file
// of the user's cache folder ($XDG_CACHE_HOME or ~/.cache, kvra2/fonts.cache)
// so that later processes need not load fontconfig's configuration.
//
// The answers hold only for the configuration they were worked out in: the
// file records the environment fontconfig reads and the stamps of its
// configuration files, font folders (a font installed or removed moves its
// folder's stamp) and cache folders, and each face its own file's stamp. Reading checks
// the format only; whether the answers still hold is the caller's check.
#ifndef KVRA2_PLATFORM_FONT_CACHE_FILE_H
#define KVRA2_PLATFORM_FONT_CACHE_FILE_H

#include <string>
#include <vector>

#include "file_stamp.h"

namespace standin {

struct EnvironmentValue {
    std::string name;
    bool set = false;
    std::string value;

    bool operator==(const EnvironmentValue& other) const {
        return name == other.name && set == other.set && value == other.value;
    }
};

struct StampedPath {
    std::string path;
    FileStamp stamp;
};

struct CachedFace {
    StampedPath file;
    int index = 0;
    int weight = 0;
    int slant = 0;
    int width = 0;
};

// An installed family (name as installed, with its faces), or a name that
// no installed family has (installed false, name as asked for).
struct CachedFamily {
    std::string name;
    bool installed = false;
    std::vector<CachedFace> faces;
};

struct FontCacheContents {
    std::vector<EnvironmentValue> environment;
    std::vector<StampedPath> configuration;
    std::vector<StampedPath> cacheFolders;  // fontconfig's own caches
    std::vector<CachedFamily> families;
    bool genericKnown = false;  // the generic sans-serif family was worked out
    std::string genericName;    // its installed name; empty: there is none
};

// Where the cache file is, from the environment; empty when there is no
// cache folder (neither variable set to an absolute path).
std::string fontCachePath();

// False, with contents untouched, when the file is absent, unreadable,
// not a regular file of this user, too large, or not wholly well-formed.
bool readFontCache(const std::string& path, FontCacheContents* contents);

// Writes the whole file anew, atomically: a temporary file in the same
// folder, renamed over the old one. The cache folder is made when missing;
// a folder that is a symbolic link or not the user's own is refused. False
// when nothing was written (also for a text the format cannot hold).
bool writeFontCache(const std::string& path, const FontCacheContents& contents);

}  // namespace standin

#endif
