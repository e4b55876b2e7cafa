#ifndef KVRA2_SYMBOL_BITMAP_H
#define KVRA2_SYMBOL_BITMAP_H

#include "core/symbol_description.h"

#include <gdiplus_types.h>

#include <cstdint>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

// Below this resolution the exports' rendering blends bar edges and glyphs.
inline constexpr float kAntiAliasBelowDpi = 300;

enum class RasterMode {
    // The exports' rendering: edges and text blended below 300 dpi, so
    // that millimetres between pixels show as grey.
    AsSpecified,
    // Nothing blended at any resolution: every pixel takes the bar or the
    // ground colour. Meant for geometry laid out in whole dots, where each
    // edge then falls on a pixel boundary.
    WholeDots,
};

struct RasterOptions {
    RasterMode mode = RasterMode::AsSpecified;
    std::uint32_t bars = 0xFF000000;    // ARGB, bars and text
    std::uint32_t ground = 0xFFFFFFFF;  // ARGB; alpha 0 leaves the ground transparent
    // Sharp edges (from kAntiAliasBelowDpi up, or WholeDots): each bar from
    // its own left edge's nearest pixel, its width rounded on its own, so
    // that no two bars of one width differ by edge rounding alone.
    bool barsFromLeftEdges = false;
};

// Whether a bitmap at dpi blends the text line's glyphs into the ground.
inline bool textAntiAliased(const RasterOptions& options, float dpi) {
    return options.mode == RasterMode::AsSpecified && dpi < kAntiAliasBelowDpi;
}

// The bitmap of a described symbol at dpi: the ground, one rectangle per
// bar, and the text line below when the description has one; the defaults
// are black on white as the exports draw it.
// A bitmap the platform refuses is still returned, without an image and
// with the platform's status; null when the description holds no symbol or
// no memory can be had for the object. The caller deletes the bitmap.
// textStatus, when given, receives the platform's status of drawing the
// text line (Ok when there is none), which the bitmap's status does not
// show: a line too large to draw leaves the bitmap without it.
Gdiplus::Bitmap* renderSymbolBitmap(const SymbolDescription& symbol, float dpi,
                                    const RasterOptions& options = RasterOptions(),
                                    Gdiplus::Status* textStatus = nullptr);

}  // namespace kvra2

#endif
