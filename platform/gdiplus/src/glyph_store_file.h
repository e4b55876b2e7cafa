// The glyphs one process rendered, kept in the user's cache folder
// (kvra2/glyphs.cache) so that a later process draws the same text without
// opening the face, hinting or rasterising.
//
// Glyphs hold only for the renderer that made them and for the face file
// as it was: the file records the renderer (kept_glyphs.h words it) and,
// for each size, the face file's stamp. Reading checks the format only;
// whether the glyphs still hold is the caller's check.
#ifndef KVRA2_PLATFORM_GLYPH_STORE_FILE_H
#define KVRA2_PLATFORM_GLYPH_STORE_FILE_H

#include <string>
#include <string_view>
#include <vector>

#include "file_stamp.h"
#include "glyph_cache.h"

namespace standin {

struct SizeKey {
    std::string path;  // the face file
    int index = 0;     // the face in it
    FT_F26Dot6 width = 0;
    FT_F26Dot6 height = 0;
    FT_Int32 loadFlags = 0;

    bool operator==(const SizeKey& other) const {
        return path == other.path && index == other.index && width == other.width && height == other.height &&
               loadFlags == other.loadFlags;
    }
};

struct KeptSize {
    SizeKey key;
    FileStamp face;  // the face file when its glyphs were rendered
    GlyphsOfSize glyphs;
};

struct GlyphStoreContents {
    std::string renderer;
    std::vector<KeptSize> sizes;  // the most recently used first
};

// The file holds this many sizes at most.
constexpr std::size_t kMaxStoredSizes = 16;

std::string glyphStorePath();

// False, with contents untouched, when the text is not wholly a store as
// formatGlyphStore writes one (every glyph's coverage within its bounds,
// no size larger than the writer keeps).
bool parseGlyphStore(std::string_view text, GlyphStoreContents* contents);

// The file's text. Sizes too large to keep are left out, and the sizes
// after the first that would take the file over its limit.
std::string formatGlyphStore(const GlyphStoreContents& contents);

bool readGlyphStore(const std::string& path, GlyphStoreContents* contents);
bool writeGlyphStore(const std::string& path, const GlyphStoreContents& contents);

}  // namespace standin

#endif
