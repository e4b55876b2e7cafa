// How a symbol lies on its page beyond its description: the quarter turn
// and the colours. Raster writers find both in the bitmap already; the
// vector writers (SVG, PDF) apply them themselves.
#ifndef KVRA2_PAGE_STYLE_H
#define KVRA2_PAGE_STYLE_H

#include <cstdint>

namespace kvra2 {

struct PageStyle {
    int rotation = 0;                   // degrees clockwise: 0, 90, 180 or 270
    std::uint32_t bars = 0xFF000000;    // ARGB, bars and text
    std::uint32_t ground = 0xFFFFFFFF;  // ARGB; alpha 0: no ground drawn
    // SVG for screens: the viewBox in dots at dpi, the page in CSS pixels
    // (96 a inch); 0: both in millimetres.
    float svgPixelDpi = 0;
};

}  // namespace kvra2

#endif
