#include "fontconfig_stamp.h"

#include <algorithm>
#include <cstdlib>
#include <string>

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

void addList(std::vector<StampedPath>* stamps, FcStrList* list, bool withParents) {
    if (list == nullptr) return;
    while (FcChar8* entry = FcStrListNext(list)) {
        std::string path = reinterpret_cast<const char*>(entry);
        addPath(stamps, path);
        // A file added beside the configuration files moves their folder.
        std::size_t slash = path.rfind('/');
        if (withParents && slash != std::string::npos && slash > 0) addPath(stamps, path.substr(0, slash));
    }
    FcStrListDone(list);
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
