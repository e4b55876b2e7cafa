#include "fontconfig_stamp.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace standin {
namespace {

constexpr const char* kFontconfigVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
    "XDG_CACHE_HOME",  "XDG_CONFIG_HOME", "XDG_DATA_HOME",      "XDG_DATA_DIRS",
    "FC_LANG",         "LC_ALL",          "LC_CTYPE",           "LANG",
};

// Two seconds: FAT's clock step, the coarsest in use.
constexpr std::int64_t kClockStepNs = 2'000'000'000;

void addPath(std::vector<StampedPath>* stamps, const std::string& path) {
    if (path.empty()) return;
    for (const StampedPath& known : *stamps) {
        if (known.path == path) return;
    }
    stamps->push_back(StampedPath{path, stampOf(path)});
}

// Whether a folder's path names it without a symbolic link; asked once a folder.
class PlainFolders {
public:
    bool plain(const std::string& folder) {
        for (const auto& known : known_) {
            if (known.first == folder) return known.second;
        }
        std::unique_ptr<char, decltype(&std::free)> real(realpath(folder.c_str(), nullptr), &std::free);
        known_.emplace_back(folder, real != nullptr && folder == real.get());
        return known_.back().second;
    }

private:
    std::vector<std::pair<std::string, bool>> known_;
};

// The path to stamp for a configuration file. A symbolic link (as conf.d's
// entries are) is stamped at the path it names when a stat of that path
// walks the very folders the link's own resolution walks: the link's folder
// holds no link on its way, and the link names an absolute path or one
// that only climbs before it descends. A stat then resolves no link (a
// quarter to a third of the stamps' time in a fresh process, measured over
// fontconfig's 47 files); replacing or retargeting the link moves its
// folder's stamp, which is kept too. Any other path is stamped as named.
std::string stampedPath(const std::string& path, PlainFolders* folders) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    const std::size_t slash = path.rfind('/');
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof target) || slash == std::string::npos) return path;
    const std::string named(target, static_cast<std::size_t>(length));
    std::string folder = named[0] == '/' ? std::string() : path.substr(0, slash);
    if (!folder.empty() && !folders->plain(folder)) return path;
    std::string descent;
    std::size_t start = 0;
    while (start <= named.size()) {
        std::size_t end = named.find('/', start);
        if (end == std::string::npos) end = named.size();
        const std::string part = named.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        if (part == "." || part == "..") {
            // Climbing after descending would depend on links on the way down.
            if (!descent.empty() || part == ".") return path;
            const std::size_t up = folder.rfind('/');
            if (up == std::string::npos) return path;
            folder.erase(up);
            continue;
        }
        descent += '/' + part;
    }
    return descent.empty() ? path : folder + descent;
}

void addList(std::vector<StampedPath>* stamps, FcStrList* list, bool configurationFiles) {
    if (list == nullptr) return;
    PlainFolders folders;
    while (FcChar8* entry = FcStrListNext(list)) {
        std::string path = reinterpret_cast<const char*>(entry);
        addPath(stamps, configurationFiles ? stampedPath(path, &folders) : path);
        // A file added beside the configuration files moves their folder.
        std::size_t slash = path.rfind('/');
        if (configurationFiles && slash != std::string::npos && slash > 0) addPath(stamps, path.substr(0, slash));
    }
    FcStrListDone(list);
}

// The file fontconfig reads first, loaded or not: one that does not load
// (broken, or missing where FONTCONFIG_FILE names it) leaves fontconfig
// answering from its fallback configuration, which lists other files, and
// mending or adding the file must still be noticed.
void addMainConfiguration(std::vector<StampedPath>* stamps, FcConfig* config) {
    if (FcChar8* file = FcConfigGetFilename(config, nullptr)) {
        addPath(stamps, reinterpret_cast<const char*>(file));
        FcStrFree(file);
    }
    const char* named = std::getenv("FONTCONFIG_FILE");
    if (named != nullptr && named[0] == '/') addPath(stamps, named);
}

// The user's configuration is read only when present: where it is absent,
// its appearance must still be noticed.
void addUserConfiguration(std::vector<StampedPath>* stamps) {
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config = configHome != nullptr && configHome[0] == '/' ? std::string(configHome)
                         : home != nullptr && home[0] == '/'           ? std::string(home) + "/.config"
                                                                       : std::string();
    if (!config.empty()) {
        addPath(stamps, config + "/fontconfig");
        addPath(stamps, config + "/fontconfig/fonts.conf");
        addPath(stamps, config + "/fontconfig/conf.d");
    }
    if (home != nullptr && home[0] == '/') {
        addPath(stamps, std::string(home) + "/.fonts.conf");
        addPath(stamps, std::string(home) + "/.fonts.conf.d");
    }
}

}  // namespace

std::vector<EnvironmentValue> fontconfigEnvironment() {
    std::vector<EnvironmentValue> environment;
    for (const char* name : kFontconfigVariables) {
        const char* value = std::getenv(name);
        environment.push_back(EnvironmentValue{name, value != nullptr, value != nullptr ? value : ""});
    }
    return environment;
}

std::vector<StampedPath> fontconfigStamps(FcConfig* config) {
    std::vector<StampedPath> stamps;
    addList(&stamps, FcConfigGetConfigFiles(config), true);
    addMainConfiguration(&stamps, config);
    addList(&stamps, FcConfigGetConfigDirs(config), false);
    addList(&stamps, FcConfigGetFontDirs(config), false);
    addUserConfiguration(&stamps);
    return stamps;
}

std::vector<StampedPath> fontconfigCacheStamps(FcConfig* config) {
    std::vector<StampedPath> stamps;
    addList(&stamps, FcConfigGetCacheDirs(config), false);
    return stamps;
}

bool fontconfigUnchanged(const FontCacheContents& contents) {
    if (!(contents.environment == fontconfigEnvironment())) return false;
    // A path under a folder that is still absent is absent too: a stat of a
    // path fails whenever one of its folders' does, so it needs none.
    std::vector<const std::string*> absentFolders;
    auto under = [](const std::string& path, const std::string& folder) {
        return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
    };
    auto unchanged = [&](const StampedPath& path) {
        if (!path.stamp.present) {
            for (const std::string* folder : absentFolders) {
                if (under(path.path, *folder)) return true;
            }
        }
        if (!(stampOf(path.path) == path.stamp)) return false;
        if (!path.stamp.present) absentFolders.push_back(&path.path);
        return true;
    };
    return std::all_of(contents.configuration.begin(), contents.configuration.end(), unchanged) &&
           std::all_of(contents.cacheFolders.begin(), contents.cacheFolders.end(), unchanged);
}

bool stampsPredate(const FontCacheContents& contents, std::int64_t listingStartedNs) {
    const std::int64_t settledBefore = listingStartedNs - kClockStepNs;
    auto settled = [settledBefore](const FileStamp& stamp) {
        return !stamp.present || stamp.modifiedNs < settledBefore;
    };
    for (const StampedPath& path : contents.configuration) {
        if (!settled(path.stamp)) return false;
    }
    for (const CachedFamily& family : contents.families) {
        for (const CachedFace& face : family.faces) {
            if (!settled(face.file.stamp)) return false;
        }
    }
    return true;
}

}  // namespace standin
