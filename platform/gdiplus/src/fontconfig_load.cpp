#include "fontconfig_load.h"

#include <sys/stat.h>

namespace standin {
namespace {

// fontconfig reads its configuration file (or folder) to the end, with no
// bound: a FIFO named by FONTCONFIG_FILE waits for a writer forever, a
// device such as /dev/zero never ends. Only a regular file or a folder is
// handed to it; anything else gets a configuration without fonts, so that
// a text line is refused as having no font rather than drawn in fonts
// nobody configured (fontconfig's fallback for a file that does not load
// is reached only by letting it read the file). A path that is not there
// is fontconfig's to report, and to fall back from.
bool readableByFontconfig(const FcChar8* file) {
    struct stat found {};
    if (stat(reinterpret_cast<const char*>(file), &found) != 0) return true;
    return S_ISREG(found.st_mode) || S_ISDIR(found.st_mode);
}

// config with its fonts built; null, config destroyed, when memory ran out.
FcConfig* withFontsBuilt(FcConfig* config) {
    if (!FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// fontconfig falls back to a built-in configuration when its file does not
// load, memory running out included, and matches other families then: a
// configuration with no file read while its file is there failed.
bool configurationLoaded(FcConfig* config) {
    FcStrList* files = FcConfigGetConfigFiles(config);
    if (files == nullptr) return false;
    const bool readAny = FcStrListNext(files) != nullptr;
    FcStrListDone(files);
    if (readAny) return true;
    // Asked of this configuration: without one, fontconfig would load its
    // default configuration to answer.
    FcChar8* expected = FcConfigGetFilename(config, nullptr);
    if (expected == nullptr) return true;  // there is none to read
    FcStrFree(expected);
    return false;
}

// fontconfig's own loader also scans its templates folder (conf.avail) for
// the list of rule sets one could enable: more than a third of a load's
// work, and nothing a match uses, since a scanned rule set never joins the
// configuration's substitutions and adds no folder. The configuration is
// made here the same way without that scan; where fontconfig's loader
// would turn to its fallback configuration (there is no file, or it did not
// load) or add cache folders of its own (none named), it is left to do so.
// Without a file it is left to at once, so that fontconfig says so once.
// config is a new one, taken over.
FcConfig* loadWithoutTemplates(FcConfig* config, bool hasFile) {
    if (!hasFile || !FcConfigParseAndLoad(config, nullptr, FcTrue) ||
        fontconfigListLength(FcConfigGetCacheDirs(config)) <= 0) {
        FcConfigDestroy(config);
        return FcInitLoadConfigAndFonts();
    }
    return withFontsBuilt(config);
}

}  // namespace

FcConfig* loadFontconfig() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    FcChar8* file = FcConfigGetFilename(config, nullptr);
    const bool readable = file == nullptr || readableByFontconfig(file);
    if (file != nullptr) FcStrFree(file);
    if (!readable) return withFontsBuilt(config);  // no file read: no fonts
    config = loadWithoutTemplates(config, file != nullptr);
    if (config != nullptr && !configurationLoaded(config)) {
        FcConfigDestroy(config);
        config = nullptr;
    }
    return config;
}

int fontconfigListLength(FcStrList* list) {
    if (list == nullptr) return -1;
    int entries = 0;
    while (FcStrListNext(list) != nullptr) ++entries;
    FcStrListDone(list);
    return entries;
}

}  // namespace standin
