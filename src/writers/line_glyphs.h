// The built-in face's glyphs of a text line for the vector writers, read
// by FreeType from the library's own bytes: which glyph goes where, as the
// bitmap at the line's glyph resolution places it (the same size, hinting
// mode, advances and kerning pairs as the graphics platform lays text out
// with, each glyph's origin on the pixel the bitmap puts it on), and each
// glyph's outline as designed.
#ifndef KVRA2_LINE_GLYPHS_H
#define KVRA2_LINE_GLYPHS_H

#include "core/kvra2_core.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace kvra2 {

struct LineGlyph {
    unsigned index;  // in the built-in face
    double x;        // mm from the symbol's left edge, the glyph's origin
};

struct LineGlyphs {
    std::vector<LineGlyph> glyphs;
    double baseline = 0;  // mm from the symbol's top
    double em = 0;        // mm
};

// The glyphs of a line in the built-in face; memory running out throws
// std::bad_alloc.
LineGlyphs builtInLineGlyphs(const TextPlacement& line);

// SVG path data of the glyphs' outlines ("M x y Q ..."), in user units of
// perMm a millimetre, each number written by number. Memory running out
// throws std::bad_alloc.
std::string builtInLinePath(const LineGlyphs& line, bool bold, double perMm, std::string (*number)(double));

// A FreeType face of the built-in face of its own, for a renderer that
// keeps and locks it itself (cairo); valid for the process, never to be
// released by the caller. Null without memory.
FT_Face keptBuiltInFace(bool bold);

}  // namespace kvra2

#endif
