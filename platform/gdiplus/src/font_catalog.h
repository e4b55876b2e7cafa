// The installed font families, as fontconfig lists them, and their FreeType
// faces. The list is read and each face opened once for the process (until
// the last GdiplusShutdown); callers hold fontLock() while they use them.
#ifndef KVRA2_PLATFORM_FONT_CATALOG_H
#define KVRA2_PLATFORM_FONT_CATALOG_H

#include "file_stamp.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace standin {

struct FaceFile {
    std::string path;
    // A face of a private collection: its bytes, read in place (path is empty).
    const unsigned char* memory = nullptr;
    std::size_t memorySize = 0;
    int index = 0;
    int weight = 0;  // fontconfig's scale: 80 regular, 200 bold
    int slant = 0;   // 0 roman, 100 italic, 110 oblique
    int width = 100;
    FT_Face face = nullptr;      // opened on first use
    std::string keptFamily;      // the family of a kept answer it came from; empty: fontconfig's
    FileStamp keptStamp;         // a kept answer's stamp of the file, checked when it is opened
    FT_F26Dot6 activeWidth = 0;  // the size last set on the face
    FT_F26Dot6 activeHeight = 0;
};

struct FamilyEntry {
    std::string name;  // as installed, UTF-8
    std::vector<FaceFile*> faces;
};

std::unique_lock<std::mutex> fontLock();

// Changes, under fontLock(), whenever families or faces found before may be
// gone or closed (the catalog released, FreeType made anew): an answer got
// under the lock may be used without it while this stays the same.
unsigned catalogGeneration() noexcept;

// The installed family of that name, compared case-insensitively, or null.
const FamilyEntry* findInstalledFamily(const std::string& utf8Name);

// The installed family that fontconfig matches best for "sans-serif", or null.
const FamilyEntry* genericSansSerifFamily();

// The face of the family nearest to the style (bold and italic bits), or null.
FaceFile* faceForStyle(const FamilyEntry& family, int style);

// The face opened at size-independent state, or null when FreeType cannot.
// A face of a kept answer that does not open is asked of fontconfig again
// and the file's place taken by the face it answers.
FT_Face openFace(FaceFile& file);

// Faces of private collections, closed with the catalog's own when FreeType
// is made anew or the platform shuts down (and opened again on use).
// Callers hold fontLock(); forgetting one closes its face and drops every
// sized face and glyph, which may be of it.
void registerMemoryFace(FaceFile& file);
void forgetMemoryFace(FaceFile& file);

// Throws std::bad_alloc when an allocation inside FreeType failed since the
// last check: FreeType may carry on without what it had no memory for (a
// glyph's hinting, say) and draw other pixels. Call after FreeType's calls.
void checkFreeTypeMemory();

// After FreeType ran out of memory, closes every face and the library, so
// that the next use starts afresh. Called where a font is made or drawn
// with, before any face is used (sizes and glyphs of the old faces go).
void renewFreeTypeAfterFailure();

// Something failed in this process (memory ran out, say): none of its font
// answers is kept for later processes. Any thread, no lock needed.
void distrustFontAnswers() noexcept;

// Closes every face and forgets the list; families and fonts made before
// must be gone.
void releaseFontCatalog();

}  // namespace standin

#endif
