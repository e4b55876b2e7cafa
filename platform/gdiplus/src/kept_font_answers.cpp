#include "kept_font_answers.h"

#include <algorithm>
#include <new>

#include "fontconfig_stamp.h"

namespace standin {
namespace {

// Enough for the families a user's labels name; the oldest go first.
constexpr std::size_t kMaxKeptFamilies = 64;

bool sameName(const std::string& a, const std::string& b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
                              reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// The same files with the same stamps: an answer kept before one of them
// changed is not the answer a listing gave since.
bool sameFaces(const CachedFamily& a, const CachedFamily& b) {
    return std::equal(a.faces.begin(), a.faces.end(), b.faces.begin(), b.faces.end(),
                      [](const CachedFace& one, const CachedFace& other) {
                          return one.file.path == other.file.path && one.file.stamp == other.file.stamp &&
                                 one.index == other.index && one.weight == other.weight && one.slant == other.slant &&
                                 one.width == other.width;
                      });
}

}  // namespace

void KeptFontAnswers::readOnce() {
    if (read) return;
    read = true;
    path = fontCachePath();
    holds = readFontCache(path, &contents) && fontconfigUnchanged(contents);
    if (!holds) contents = FontCacheContents();
}

const CachedFamily* KeptFontAnswers::family(const std::string& utf8Name) {
    readOnce();
    if (!holds || !trusted) return nullptr;
    for (const CachedFamily& family : contents.families) {
        if (!sameName(family.name, utf8Name)) continue;
        return &family;
    }
    return nullptr;
}

bool KeptFontAnswers::genericSansSerif(const CachedFamily** family) {
    readOnce();
    if (!holds || !trusted || !contents.genericKnown) return false;
    *family = nullptr;
    if (contents.genericName.empty()) return true;
    for (const CachedFamily& kept : contents.families) {
        if (kept.installed && kept.name == contents.genericName) {
            *family = &kept;
            return true;
        }
    }
    return false;
}

void KeptFontAnswers::adoptConfiguration(FcConfig* config) {
    readOnce();
    // Stamped once per listing: every later answer of the process comes
    // from the same listing.
    if (holds && adopted == config) return;
    std::vector<EnvironmentValue> environment = fontconfigEnvironment();
    std::vector<StampedPath> stamps = fontconfigStamps(config);
    std::vector<StampedPath> cacheStamps = fontconfigCacheStamps(config);
    auto same = [](const std::vector<StampedPath>& now, const std::vector<StampedPath>& kept) {
        return now.size() == kept.size() &&
               std::equal(now.begin(), now.end(), kept.begin(), [](const StampedPath& a, const StampedPath& b) {
                   return a.path == b.path && a.stamp == b.stamp;
               });
    };
    if (!(holds && contents.environment == environment && same(stamps, contents.configuration) &&
          same(cacheStamps, contents.cacheFolders))) {
        contents = FontCacheContents();
        contents.environment = std::move(environment);
        contents.configuration = std::move(stamps);
        contents.cacheFolders = std::move(cacheStamps);
    }
    holds = true;
    adopted = config;
}

void KeptFontAnswers::addFamily(const std::string& askedName, const CachedFamily* found) {
    auto& families = contents.families;
    families.erase(std::remove_if(families.begin(), families.end(),
                                  [&](const CachedFamily& kept) {
                                      return sameName(kept.name, askedName) ||
                                             (found != nullptr && kept.name == found->name);
                                  }),
                   families.end());
    if (found != nullptr) {
        families.push_back(*found);
    } else {
        CachedFamily missing;
        missing.name = askedName;
        families.push_back(missing);
    }
    // The generic family's faces stay, whatever else goes.
    for (std::size_t i = 0; families.size() > kMaxKeptFamilies && i < families.size();) {
        if (families[i].installed && families[i].name == contents.genericName) {
            ++i;
        } else {
            families.erase(families.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

bool KeptFontAnswers::knows(const std::string& utf8Name, const CachedFamily* found) const {
    if (!holds) return false;
    for (const CachedFamily& kept : contents.families) {
        if (!sameName(kept.name, utf8Name)) continue;
        return found == nullptr ? !kept.installed
                                : kept.installed && kept.name == found->name && sameFaces(kept, *found);
    }
    return false;
}

void KeptFontAnswers::record(FcConfig* config, const std::string& utf8Name, const CachedFamily* found) {
    // Asked again and again by a process that listed: recorded once. A name
    // the file cannot hold is not kept, so that the others still are.
    if (!trusted || config == nullptr || utf8Name.empty() || utf8Name.find_first_of("\t\n") != std::string::npos) {
        return;
    }
    if (read && knows(utf8Name, found)) return;
    try {
        adoptConfiguration(config);
        addFamily(utf8Name, found);
        added = true;
    } catch (const std::bad_alloc&) {
        distrust();
    }
}

void KeptFontAnswers::recordGenericSansSerif(FcConfig* config, const CachedFamily* found) {
    if (!trusted || config == nullptr) return;  // asked once per process: the catalog keeps the answer
    try {
        adoptConfiguration(config);
        contents.genericKnown = true;
        contents.genericName = found != nullptr ? found->name : std::string();
        if (found != nullptr) addFamily(found->name, found);
        added = true;
    } catch (const std::bad_alloc&) {
        distrust();
    }
}

// Answers half recorded are dropped; the file keeps what it held.
void KeptFontAnswers::distrust() noexcept {
    trusted = false;
    added = false;
    holds = false;
    contents = FontCacheContents();
}

void KeptFontAnswers::save() noexcept {
    // Answers that a change during the listing may have missed are not kept.
    if (!trusted || !added) return;
    added = false;
    try {
        if (stampsPredate(contents, listingStartedNs)) writeFontCache(path, contents);
    } catch (const std::bad_alloc&) {
        // Left unkept: the next process asks fontconfig again.
    }
}

}  // namespace standin
