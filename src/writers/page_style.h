// How a symbol lies on its page beyond its description: the quarter turn
// and the colours. Raster writers find both in the bitmap already; the
// vector writers (SVG, PDF) apply them themselves.
#ifndef KVRA2_PAGE_STYLE_H
#define KVRA2_PAGE_STYLE_H

#include <cstdint>

namespace kvra2 {

// PDF sheets: labels in a grid on office paper. A page width of 0 is no
// sheet: each label on a page of its own size.
struct SheetLayout {
    float pageWidthMm = 0;
    float pageHeightMm = 0;
    int columns = 0;  // 0: as many as fit
    int rows = 0;
    float marginMm = 10;  // from the paper's edges to the grid
    float gapMm = 0;      // between neighbouring labels
    float dpi = 300;      // each label's corner on a whole dot of it
};

struct PageStyle {
    int rotation = 0;                   // degrees clockwise: 0, 90, 180 or 270
    std::uint32_t bars = 0xFF000000;    // ARGB, bars and text
    std::uint32_t ground = 0xFFFFFFFF;  // ARGB; alpha 0: no ground drawn
    // SVG for screens: the viewBox in dots at dpi, the page in CSS pixels
    // (96 a inch); 0: both in millimetres.
    float svgPixelDpi = 0;
    // The resolution the symbol was laid out in whole dots of: the vector
    // writers put every edge and the page's sides on a whole dot of it, so
    // that a rasteriser at that resolution paints the bitmap's dots; 0: the
    // millimetres as they are.
    float dotDpi = 0;
    // SVG: a line in the built-in face as <text> in its family, for editing,
    // rather than its glyphs' outlines (which show the same everywhere).
    bool svgText = false;
    SheetLayout sheet;
};

}  // namespace kvra2

#endif
