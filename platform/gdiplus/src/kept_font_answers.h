// The font answers kept from earlier processes (font_cache_file.h), as this
// process reads them, checks that they still hold and adds its own. Only
// answers that still hold are handed out; anything else sends the caller
// to fontconfig, whose answer is then recorded. Callers hold fontLock().
#ifndef KVRA2_PLATFORM_KEPT_FONT_ANSWERS_H
#define KVRA2_PLATFORM_KEPT_FONT_ANSWERS_H

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <string>

#include "font_cache_file.h"
#include "font_catalog.h"

namespace standin {

class KeptFontAnswers {
public:
    // The kept answer for a family name, compared without regard to case:
    // an installed family whose face files are all as they were, or a name
    // known to be missing. Null when no answer holds.
    const CachedFamily* family(const std::string& utf8Name);

    // False when no kept answer holds; otherwise *family is the generic
    // sans-serif family, or null when there is none.
    bool genericSansSerif(const CachedFamily** family);

    // Called before fontconfig loads its configuration for a listing.
    void listingStarts() { listingStartedNs = wallClockNs(); }

    // What the listing under config answered for a name (found null: no
    // such family), or for the generic sans-serif family; written to the
    // cache file at once. Memory running out leaves the answer unkept.
    void record(FcConfig* config, const std::string& utf8Name, const FamilyEntry* found);
    void recordGenericSansSerif(FcConfig* config, const FamilyEntry* found);

    // Everything is read again on next use (after the platform shut down).
    void forget() { *this = KeptFontAnswers(); }

private:
    void readOnce();
    // Whether the contents hold that answer already.
    bool knows(const std::string& utf8Name, const FamilyEntry* found) const;
    // Makes the contents those of config's configuration, dropping answers
    // of another one.
    void adoptConfiguration(FcConfig* config);
    void addFamily(const std::string& askedName, const FamilyEntry* found);
    void save();
    void forgetAfterFailure() noexcept;

    bool read = false;
    bool holds = false;  // contents answer for the configuration as it is
    std::string path;
    FontCacheContents contents;
    std::int64_t listingStartedNs = 0;
};

}  // namespace standin

#endif
