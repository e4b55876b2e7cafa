// Where each glyph of a text goes, as DrawString draws it and MeasureString
// measures it: one line per '\n', not wrapped, left-aligned, the first
// baseline one ascent below the layout origin, kerning where the font has
// a kerning table. The default hint lays out bilevel glyphs; the
// anti-aliased hints grey-scale glyphs.
#ifndef KVRA2_PLATFORM_TEXT_LAYOUT_H
#define KVRA2_PLATFORM_TEXT_LAYOUT_H

#include <cstddef>
#include <cstdint>

#include "font_objects.h"
#include "glyph_cache.h"
#include "graphics_object.h"

namespace standin {

// Receives each drawn glyph with the pixel of its coverage's upper-left
// corner; called with fontLock() held.
class GlyphSink {
public:
    virtual void place(const SharedGlyph& glyph, std::int64_t left, std::int64_t top) = 0;
    virtual void newLine() {}

protected:
    ~GlyphSink() = default;
};

// Lays the text out at (x, y) in the context's page units; the caller holds
// fontLock(). With skipPastRightEdge, the rest of a line whose pen has left
// the context's bitmap on the right is not laid out. Ok, or why nothing is
// laid out (ValueOverflow for an em too large to render); a glyph the cache
// has no room for throws std::bad_alloc, after the glyphs before it.
Gdiplus::GpStatus layOutText(const GraphicsObject& context, const char16_t* text, std::size_t length,
                             const FontObject& font, double x, double y, bool skipPastRightEdge, GlyphSink& sink);

}  // namespace standin

#endif
