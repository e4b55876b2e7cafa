// Glyphs as FreeType renders them, kept per face, size and rendering mode,
// so that drawing the same text again neither hints nor rasterises again
// in this process (nothing of them is kept for another). The cache is bounded: a
// few sizes per process, and a size's glyphs are forgotten when it has
// gathered too many. Callers hold fontLock(); a glyph is shared, so that a
// caller may keep it and read its coverage after the lock is released, even
// when the cache has forgotten it since.
#ifndef KVRA2_PLATFORM_GLYPH_CACHE_H
#define KVRA2_PLATFORM_GLYPH_CACHE_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "font_catalog.h"

namespace standin {

struct CachedGlyph {
    FT_UInt index = 0;   // 0: the face has no glyph for the character
    bool drawn = false;  // FreeType loaded and rendered it
    int left = 0;        // bitmap origin relative to the pen, pixels
    int top = 0;
    FT_Pos advance = 0;  // 26.6 pixels
    unsigned width = 0;
    unsigned rows = 0;
    unsigned inkedWidth = 0;             // columns up to the last with any coverage
    bool bilevel = true;                 // every coverage is 0 or 255
    std::vector<std::uint8_t> coverage;  // width × rows, 0 none to 255 full
    // Of a bilevel glyph: its runs of ink, row after row, each row as the
    // number of its runs and then each run's first and end column.
    std::vector<std::uint16_t> inkRuns;
};

using SharedGlyph = std::shared_ptr<const CachedGlyph>;

// What is known of a face at one size and load mode: its line metrics and
// the glyphs and kernings worked out so far.
struct GlyphsOfSize {
    FT_Pos ascender = 0;  // 26.6 pixels
    FT_Pos lineHeight = 0;
    bool kerning = false;  // the face has a kerning table
    std::unordered_map<char32_t, SharedGlyph> glyphs;
    std::unordered_map<std::uint64_t, FT_Pos> kernings;  // left glyph << 32 | right glyph
};

struct SizedFace;

// The face at that size (26.6 pixels at 72 dpi) and load mode, or null
// when FreeType cannot open or scale it.
SizedFace* sizedFace(FaceFile& file, FT_F26Dot6 width, FT_F26Dot6 height, FT_Int32 loadFlags);

FT_Pos ascender(const SizedFace& face);
FT_Pos lineHeight(const SizedFace& face);
bool hasKerning(const SizedFace& face);

const SharedGlyph& glyphFor(SizedFace& face, char32_t codePoint);

// Kerning of a glyph pair along x, 26.6 pixels.
FT_Pos kerningBetween(SizedFace& face, FT_UInt left, FT_UInt right, FT_UInt kerningMode);

// Forgets every glyph; called before the faces are closed.
void clearGlyphCache();

}  // namespace standin

#endif
