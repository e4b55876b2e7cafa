// The glyphs one process rendered, kept in the user's cache folder
// (kvra2/glyphs.cache) so that a later process draws the same text without
// opening the face, hinting or rasterising.
//
// Glyphs hold only for the renderer that made them and for the face file
// as it was: the file holds a section per renderer (kept_glyphs.h words
// it; the tool and a host's library, say, each keep their own) and, for
// each size, the face file's stamp. Reading checks the format only;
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
    // As the file holds them, its glyphs and kernings until readKeptGlyphs
    // makes them (glyphs then has only the size's metrics); written back as
    // they are.
    std::string unread;
};

// Another renderer's section, as it was read.
struct OtherRenderer {
    std::string renderer;
    std::string sizes;  // its bytes, unread
};

struct GlyphStoreContents {
    std::string renderer;
    std::vector<KeptSize> sizes;  // the most recently used first
    std::vector<OtherRenderer> others;
};

// The file holds this many sizes of one renderer at most, and the sections
// of this many renderers.
constexpr std::size_t kMaxStoredSizes = 16;
constexpr std::size_t kMaxStoredRenderers = 4;

std::string glyphStorePath();

// The sizes of renderer's section (none when it has none) and the other
// sections as they are. False, with contents untouched, when the text is
// not wholly a store as formatGlyphStore writes one (the renderer's
// section read through: every glyph's coverage within its bounds, no size
// larger than the writer keeps). The renderer's sizes are left unread.
// With others false, the other sections are skipped unread (contents has
// none of them).
bool parseGlyphStore(std::string_view text, const std::string& renderer, GlyphStoreContents* contents,
                     bool others = true);

// Makes the glyphs and kernings of a size parseGlyphStore left unread.
// False, the size left with no glyphs (they are then rendered again), when
// they do not read: never for a size parseGlyphStore took.
bool readKeptGlyphs(KeptSize& size);

// The file's text: the renderer's section, then the others. Sizes too
// large to keep are left out, and whatever would take the file over its
// limit.
std::string formatGlyphStore(const GlyphStoreContents& contents);

// The file read as parseGlyphStore reads its text; the sections skipped
// are not read from the file at all.
bool readGlyphStore(const std::string& path, const std::string& renderer, GlyphStoreContents* contents,
                    bool others = true);
bool writeGlyphStore(const std::string& path, const GlyphStoreContents& contents);

}  // namespace standin

#endif
