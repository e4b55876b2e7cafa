// The font answers kept from earlier processes (font_cache_file.h): the
// resolver the font catalog asks before fontconfig. It hands out only
// answers that still hold; anything else sends the catalog to fontconfig,
// whose answers it is then told. It speaks in cache records alone and knows
// nothing of the catalog. Callers hold fontLock().
//
// A kept answer must be a correct one: what this process worked out is
// written only when the catalog closes, and only if nothing failed in the
// process (a lookup, fontconfig's configuration, an allocation), since a
// failure inside fontconfig can leave it answering with another family.
#ifndef KVRA2_PLATFORM_KEPT_FONT_ANSWERS_H
#define KVRA2_PLATFORM_KEPT_FONT_ANSWERS_H

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <string>

#include "font_cache_file.h"

namespace standin {

class KeptFontAnswers {
public:
    // The kept answer for a family name, compared without regard to case:
    // an installed family, or a name known to be missing. Null when no
    // answer holds. The stamps of the family's faces are the catalog's to
    // check, each as it opens the face: a label opens one face of the
    // family, and fontconfig itself, which tells a font folder's changes by
    // the folder's stamp alone, would answer with the same faces.
    const CachedFamily* family(const std::string& utf8Name);

    // False when no kept answer holds; otherwise *family is the generic
    // sans-serif family, or null when there is none.
    bool genericSansSerif(const CachedFamily** family);

    // Called before fontconfig loads its configuration for a listing.
    void listingStarts() { listingStartedNs = wallClockNs(); }

    // What the listing under config answered for a name (found null: no
    // such family), or for the generic sans-serif family; held until save().
    // Memory running out leaves the answers of this process unkept.
    void record(FcConfig* config, const std::string& utf8Name, const CachedFamily* found);
    void recordGenericSansSerif(FcConfig* config, const CachedFamily* found);

    // No kept answer is handed out from now on and none of this process is
    // written: a kept face did not open, or something failed.
    void distrust() noexcept;

    // Writes the answers this process added, unless it was distrusted.
    void save() noexcept;

    // Everything is read again on next use (after the platform shut down).
    void forget() { *this = KeptFontAnswers(); }

private:
    void readOnce();
    // Whether the contents hold that answer already.
    bool knows(const std::string& utf8Name, const CachedFamily* found) const;
    // Makes the contents those of config's configuration, dropping answers
    // of another one.
    void adoptConfiguration(FcConfig* config);
    void addFamily(const std::string& askedName, const CachedFamily* found);

    bool read = false;
    bool holds = false;   // contents answer for the configuration as it is
    bool added = false;   // this process added answers, to be written
    bool trusted = true;  // nothing failed that could have made an answer wrong
    std::string path;
    FontCacheContents contents;
    std::int64_t listingStartedNs = 0;
    FcConfig* adopted = nullptr;  // the configuration the contents were stamped under
};

}  // namespace standin

#endif
