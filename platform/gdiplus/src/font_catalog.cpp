#include "font_catalog.h"

#include "fontconfig_load.h"
#include "glyph_cache.h"
#include "kept_font_answers.h"

#include <fontconfig/fontconfig.h>
#include FT_MODULE_H

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

namespace standin {
namespace {

std::atomic<bool> somethingFailed{false};
std::atomic<unsigned> generation{0};

// FreeType's memory, through which every allocation failing inside it is
// seen: FT_Init_FreeType, for one, goes on without a module it had no
// memory for, and a library without it draws other pixels.
std::atomic<bool> freeTypeRanOut{false};
// FreeType ran out of memory since the library was made: it is not trusted
// to have cleaned up after itself (a face it failed to open leaves a later
// glyph load crashing), and is made anew on next use.
bool freeTypeSpoiled = false;

void* freeTypeAllocate(FT_Memory, long size) {
    void* block = std::malloc(static_cast<std::size_t>(size));
    if (block == nullptr) freeTypeRanOut.store(true);
    return block;
}

void freeTypeFree(FT_Memory, void* block) { std::free(block); }

void* freeTypeReallocate(FT_Memory, long, long size, void* block) {
    void* moved = std::realloc(block, static_cast<std::size_t>(size));
    if (moved == nullptr) freeTypeRanOut.store(true);
    return moved;
}

FT_MemoryRec_ freeTypeMemory{nullptr, freeTypeAllocate, freeTypeFree, freeTypeReallocate};

struct Catalog {
    FcConfig* config = nullptr;
    // A second load of the configuration, until the generic family is
    // matched in both (see listInstalledFonts).
    FcConfig* witness = nullptr;
    FT_Library library = nullptr;
    bool listed = false;
    std::vector<std::unique_ptr<FaceFile>> files;
    std::vector<std::unique_ptr<FamilyEntry>> families;
    const FamilyEntry* genericSansSerif = nullptr;
    bool genericSearched = false;

    // Until fontconfig is needed, answers kept by earlier processes: the
    // families made from them, and names known to be missing.
    KeptFontAnswers kept;
    std::vector<std::unique_ptr<FaceFile>> keptFiles;
    std::vector<std::unique_ptr<FamilyEntry>> keptFamilies;
    std::vector<std::string> keptMissing;

    std::vector<FaceFile*> memoryFiles;  // owned by their collections

    void closeMemoryFaces() {
        for (FaceFile* file : memoryFiles) {
            if (file->face != nullptr) FT_Done_Face(file->face);
            file->face = nullptr;
            file->activeWidth = file->activeHeight = 0;
        }
    }

    void close() {
        generation.fetch_add(1);
        if (!somethingFailed.load()) kept.save();
        clearGlyphCache();
        for (auto* list : {&files, &keptFiles}) {
            for (auto& file : *list) {
                if (file->face != nullptr) FT_Done_Face(file->face);
            }
        }
        closeMemoryFaces();
        if (library != nullptr) FT_Done_Library(library);
        if (config != nullptr) FcConfigDestroy(config);
        if (witness != nullptr) FcConfigDestroy(witness);
        config = nullptr;
        witness = nullptr;
        library = nullptr;
        listed = false;
        families.clear();
        files.clear();
        genericSansSerif = nullptr;
        genericSearched = false;
        kept.forget();
        keptFamilies.clear();
        keptFiles.clear();
        keptMissing.clear();
    }
    // A host that never shuts the platform down (the barcode library does
    // not) still gets fontconfig's and FreeType's memory back at exit.
    ~Catalog() { close(); }
};

std::mutex catalogMutex;
Catalog catalog;

bool sameName(const std::string& a, const char* b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()), reinterpret_cast<const FcChar8*>(b)) == 0;
}

int integerOf(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

FamilyEntry* familyNamed(const char* name) {
    for (auto& family : catalog.families) {
        if (sameName(family->name, name)) return family.get();
    }
    return nullptr;
}

// The family a kept answer describes, made once for the process.
const FamilyEntry* keptFamily(const CachedFamily& answer) {
    for (auto& family : catalog.keptFamilies) {
        if (family->name == answer.name) return family.get();
    }
    auto family = std::make_unique<FamilyEntry>();
    family->name = answer.name;
    for (const CachedFace& face : answer.faces) {
        auto file = std::make_unique<FaceFile>();
        file->keptFamily = answer.name;
        file->keptStamp = face.file.stamp;
        file->path = face.file.path;
        file->index = face.index;
        file->weight = face.weight;
        file->slant = face.slant;
        file->width = face.width;
        family->faces.push_back(file.get());
        catalog.keptFiles.push_back(std::move(file));
    }
    catalog.keptFamilies.push_back(std::move(family));
    return catalog.keptFamilies.back().get();
}

// A kept answer for the name: true with *family set (null: no such
// family), false when the catalog must ask fontconfig.
bool keptAnswerFor(const std::string& utf8Name, const FamilyEntry** family) {
    for (auto& known : catalog.keptFamilies) {
        if (sameName(known->name, utf8Name.c_str())) {
            *family = known.get();
            return true;
        }
    }
    for (const std::string& missing : catalog.keptMissing) {
        if (sameName(missing, utf8Name.c_str())) {
            *family = nullptr;
            return true;
        }
    }
    const CachedFamily* answer = catalog.kept.family(utf8Name);
    if (answer == nullptr) return false;
    if (answer->installed) {
        *family = keptFamily(*answer);
    } else {
        catalog.keptMissing.push_back(utf8Name);
        *family = nullptr;
    }
    return true;
}

// The record the kept answers take for an installed family.
CachedFamily cachedFrom(const FamilyEntry& entry) {
    CachedFamily family;
    family.name = entry.name;
    family.installed = true;
    for (const FaceFile* file : entry.faces) {
        CachedFace face;
        face.file = StampedPath{file->path, stampOf(file->path)};
        face.index = file->index;
        face.weight = file->weight;
        face.slant = file->slant;
        face.width = file->width;
        family.faces.push_back(face);
    }
    return family;
}

void recordAnswer(const std::string& utf8Name, const FamilyEntry* found) {
    if (found == nullptr) {
        catalog.kept.record(catalog.config, utf8Name, nullptr);
        return;
    }
    const CachedFamily answer = cachedFrom(*found);
    catalog.kept.record(catalog.config, utf8Name, &answer);
}

void recordGenericAnswer(const FamilyEntry* found) {
    if (found == nullptr) {
        catalog.kept.recordGenericSansSerif(catalog.config, nullptr);
        return;
    }
    const CachedFamily answer = cachedFrom(*found);
    catalog.kept.recordGenericSansSerif(catalog.config, &answer);
}

// A face with several family names (e.g. "DejaVu Sans" and "DejaVu Sans
// Condensed") belongs to each of them.
void addFace(FcPattern* font) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return;
    auto file = std::make_unique<FaceFile>();
    file->path = reinterpret_cast<const char*>(path);
    file->index = integerOf(font, FC_INDEX, 0);
    file->weight = integerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
    file->slant = integerOf(font, FC_SLANT, FC_SLANT_ROMAN);
    file->width = integerOf(font, FC_WIDTH, FC_WIDTH_NORMAL);
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        const char* familyName = reinterpret_cast<const char*>(name);
        FamilyEntry* family = familyNamed(familyName);
        if (family == nullptr) {
            catalog.families.push_back(std::make_unique<FamilyEntry>());
            family = catalog.families.back().get();
            family->name = familyName;
        }
        family->faces.push_back(file.get());
    }
    catalog.files.push_back(std::move(file));
}

// What two loads of the configuration must agree on for either to be
// believed: the files read, the font folders and the fonts.
bool sameConfiguration(FcConfig* one, FcConfig* other) {
    FcFontSet* oneFonts = FcConfigGetFonts(one, FcSetSystem);
    FcFontSet* otherFonts = FcConfigGetFonts(other, FcSetSystem);
    const int oneFiles = fontconfigListLength(FcConfigGetConfigFiles(one));
    const int oneFolders = fontconfigListLength(FcConfigGetFontDirs(one));
    return oneFiles >= 0 && oneFolders >= 0 && oneFiles == fontconfigListLength(FcConfigGetConfigFiles(other)) &&
           oneFolders == fontconfigListLength(FcConfigGetFontDirs(other)) &&
           (oneFonts != nullptr ? oneFonts->nfont : -1) == (otherFonts != nullptr ? otherFonts->nfont : -1);
}

// Only outline fonts: FreeType scales them to any size. The fonts are
// read from the configuration's own set, which costs no allocation
// (FcFontList's copy crashes fontconfig when an allocation fails). A null
// configuration means fontconfig had no memory for one; a listing that runs
// out of memory is undone, so that no half list answers for the process,
// and the next question tries again.
//
// fontconfig carries on after an allocation fails inside its XML parsing
// or rule handling, with part of its configuration missing, and answers
// with another family: the configuration is loaded twice, and a listing
// whose loads disagree is memory running out. A failure hits one load,
// not both alike.
void listInstalledFonts() {
    if (catalog.listed) return;
    catalog.kept.listingStarts();
    FcConfig* config = loadFontconfig();
    FcConfig* witness = config != nullptr ? loadFontconfig() : nullptr;
    if (witness == nullptr || !sameConfiguration(config, witness)) {
        if (config != nullptr) FcConfigDestroy(config);
        if (witness != nullptr) FcConfigDestroy(witness);
        catalog.kept.distrust();
        throw std::bad_alloc();
    }
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    try {
        for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
            FcBool outline = FcFalse;
            if (FcPatternGetBool(fonts->fonts[i], FC_OUTLINE, 0, &outline) == FcResultMatch && outline) {
                addFace(fonts->fonts[i]);
            }
        }
    } catch (...) {
        catalog.kept.distrust();
        catalog.families.clear();
        catalog.files.clear();
        FcConfigDestroy(config);
        FcConfigDestroy(witness);
        throw;
    }
    catalog.config = config;
    catalog.witness = witness;
    catalog.listed = true;
}

// The family and file fontconfig matches for "sans-serif" under config
// (empty without a match); memory running out throws.
std::string matchedSansSerif(FcConfig* config) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) throw std::bad_alloc();
    FcResult result = FcResultNoMatch;
    FcPattern* match = nullptr;
    if (FcConfigSubstitute(config, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        match = FcFontMatch(config, pattern, &result);
    } else {
        result = FcResultOutOfMemory;
    }
    FcPatternDestroy(pattern);
    if (match == nullptr && result == FcResultOutOfMemory) throw std::bad_alloc();
    std::string found;
    FcChar8* name = nullptr;
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found = std::string(reinterpret_cast<const char*>(name)) + '\n' + reinterpret_cast<const char*>(file);
    }
    if (match != nullptr) FcPatternDestroy(match);
    return found;
}

// Null when no installed family matches; memory running out throws, and
// so does a match the second load of the configuration does not share.
const FamilyEntry* matchGenericSansSerif() {
    std::string found = matchedSansSerif(catalog.config);
    if (catalog.witness != nullptr) {
        const std::string witnessed = matchedSansSerif(catalog.witness);
        if (witnessed != found) {
            catalog.kept.distrust();
            throw std::bad_alloc();
        }
        FcConfigDestroy(catalog.witness);
        catalog.witness = nullptr;
    }
    const std::size_t lineBreak = found.find('\n');
    return lineBreak == std::string::npos ? nullptr : familyNamed(found.substr(0, lineBreak).c_str());
}

// The kept answer a face came from no longer holds (the file was replaced
// in a way its stamp missed, or cannot be read): fontconfig is asked for
// the family, and the file takes the place of its face nearest in style.
FT_Face reopenFromFontconfig(FaceFile& file) {
    const std::string familyName = file.keptFamily;
    file.keptFamily.clear();
    listInstalledFonts();
    const FamilyEntry* family = familyNamed(familyName.c_str());
    if (family == nullptr) return nullptr;
    const int style = (file.weight >= FC_WEIGHT_BOLD ? 1 : 0) | (file.slant != FC_SLANT_ROMAN ? 2 : 0);
    const FaceFile* listed = faceForStyle(*family, style);
    if (listed == nullptr) return nullptr;
    file.path = listed->path;
    file.index = listed->index;
    file.weight = listed->weight;
    file.slant = listed->slant;
    file.width = listed->width;
    return openFace(file);
}

// A kept face whose file changed since it was kept (its folder's stamp
// may not show it): fontconfig answers for the family again, and the
// answer is kept in place of the stale one.
FT_Face reopenStaleFace(FaceFile& file) {
    const std::string familyName = file.keptFamily;
    FT_Face face = reopenFromFontconfig(file);
    recordAnswer(familyName, familyNamed(familyName.c_str()));
    return face;
}

}  // namespace

std::unique_lock<std::mutex> fontLock() { return std::unique_lock<std::mutex>(catalogMutex); }

unsigned catalogGeneration() noexcept { return generation.load(); }

// fontconfig is loaded on the first question that no kept answer settles,
// and never for a process that draws no text.
const FamilyEntry* findInstalledFamily(const std::string& utf8Name) {
    const FamilyEntry* family = nullptr;
    if (!catalog.listed && keptAnswerFor(utf8Name, &family)) return family;
    listInstalledFonts();
    family = familyNamed(utf8Name.c_str());
    recordAnswer(utf8Name, family);
    return family;
}

const FamilyEntry* genericSansSerifFamily() {
    if (catalog.genericSearched) return catalog.genericSansSerif;
    const CachedFamily* answer = nullptr;
    if (!catalog.listed && catalog.kept.genericSansSerif(&answer)) {
        // Searched only once the family is made: memory running out leaves
        // the question open.
        catalog.genericSansSerif = answer != nullptr ? keptFamily(*answer) : nullptr;
        catalog.genericSearched = true;
        return catalog.genericSansSerif;
    }
    listInstalledFonts();
    catalog.genericSansSerif = matchGenericSansSerif();
    catalog.genericSearched = true;
    recordGenericAnswer(catalog.genericSansSerif);
    return catalog.genericSansSerif;
}

FaceFile* faceForStyle(const FamilyEntry& family, int style) {
    const int wantedWeight = (style & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const bool wantedItalic = (style & 2) != 0;
    FaceFile* best = nullptr;
    long bestScore = LONG_MAX;
    for (FaceFile* face : family.faces) {
        bool italic = face->slant != FC_SLANT_ROMAN;
        long score = (italic != wantedItalic ? 100000L : 0L) + 10L * std::labs(face->width - FC_WIDTH_NORMAL) +
                     std::labs(face->weight - wantedWeight);
        // Equal scores go to the first file by path, whatever order the
        // fonts were listed in.
        if (score < bestScore || (score == bestScore && (face->path < best->path ||
                                                         (face->path == best->path && face->index < best->index)))) {
            bestScore = score;
            best = face;
        }
    }
    return best;
}

// FreeType running out of memory is reported as the containers do, so that
// the flat function says OutOfMemory.
FT_Face openFace(FaceFile& file) {
    if (file.face != nullptr) return file.face;
    if (file.memory == nullptr && !file.keptFamily.empty() && !(stampOf(file.path) == file.keptStamp))
        return reopenStaleFace(file);
    if (catalog.library == nullptr) {
        freeTypeRanOut.store(false);
        FT_Error error = FT_New_Library(&freeTypeMemory, &catalog.library);
        if (error == 0) {
            FT_Add_Default_Modules(catalog.library);
            FT_Set_Default_Properties(catalog.library);
        }
        if (error != 0 || freeTypeRanOut.load()) {
            if (error == 0) FT_Done_Library(catalog.library);
            catalog.library = nullptr;
            catalog.kept.distrust();
            if (error == FT_Err_Out_Of_Memory || freeTypeRanOut.exchange(false)) throw std::bad_alloc();
            return nullptr;
        }
    }
    FT_Face face = nullptr;
    FT_Error error =
        file.memory != nullptr
            ? FT_New_Memory_Face(catalog.library, file.memory, static_cast<FT_Long>(file.memorySize), file.index, &face)
            : FT_New_Face(catalog.library, file.path.c_str(), file.index, &face);
    if (error == 0 && freeTypeRanOut.load()) {
        FT_Done_Face(face);
        error = FT_Err_Out_Of_Memory;
    }
    if (error == FT_Err_Out_Of_Memory) {
        freeTypeRanOut.store(false);
        freeTypeSpoiled = true;
        catalog.kept.distrust();
        throw std::bad_alloc();
    }
    if (error != 0 && file.memory != nullptr) return nullptr;
    if (error != 0) {
        catalog.kept.distrust();
        return file.keptFamily.empty() ? nullptr : reopenFromFontconfig(file);
    }
    file.face = face;
    return face;
}

void distrustFontAnswers() noexcept { somethingFailed.store(true); }

void checkFreeTypeMemory() {
    if (!freeTypeRanOut.exchange(false)) return;
    freeTypeSpoiled = true;
    catalog.kept.distrust();
    throw std::bad_alloc();
}

void renewFreeTypeAfterFailure() {
    if (!freeTypeSpoiled) return;
    freeTypeSpoiled = false;
    generation.fetch_add(1);
    clearGlyphCache();
    for (auto* list : {&catalog.files, &catalog.keptFiles}) {
        for (auto& file : *list) {
            if (file->face != nullptr) FT_Done_Face(file->face);
            file->face = nullptr;
            file->activeWidth = file->activeHeight = 0;
        }
    }
    catalog.closeMemoryFaces();
    if (catalog.library != nullptr) FT_Done_Library(catalog.library);
    catalog.library = nullptr;
}

void registerMemoryFace(FaceFile& file) { catalog.memoryFiles.push_back(&file); }

void forgetMemoryFace(FaceFile& file) {
    generation.fetch_add(1);
    clearGlyphCache();
    if (file.face != nullptr) FT_Done_Face(file.face);
    file.face = nullptr;
    auto& files = catalog.memoryFiles;
    files.erase(std::remove(files.begin(), files.end(), &file), files.end());
}

void releaseFontCatalog() {
    auto lock = fontLock();
    catalog.close();
}

}  // namespace standin
