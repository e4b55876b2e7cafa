#include "fontconfig_load.h"

namespace standin {
namespace {

// fontconfig falls back to a built-in configuration when its file does not
// load, memory running out included, and matches other families then: a
// configuration with no file read while its file is there failed.
bool configurationLoaded(FcConfig* config) {
    FcStrList* files = FcConfigGetConfigFiles(config);
    if (files == nullptr) return false;
    const bool readAny = FcStrListNext(files) != nullptr;
    FcStrListDone(files);
    if (readAny) return true;
    FcChar8* expected = FcConfigFilename(nullptr);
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
FcConfig* loadWithoutTemplates() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    FcChar8* file = FcConfigGetFilename(config, nullptr);
    if (file != nullptr) FcStrFree(file);
    if (file == nullptr || !FcConfigParseAndLoad(config, nullptr, FcTrue) ||
        fontconfigListLength(FcConfigGetCacheDirs(config)) <= 0) {
        FcConfigDestroy(config);
        return FcInitLoadConfigAndFonts();
    }
    if (!FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

}  // namespace

FcConfig* loadFontconfig() {
    FcConfig* config = loadWithoutTemplates();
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
