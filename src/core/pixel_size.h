// A described symbol's size in pixels at a resolution.
#ifndef KVRA2_PIXEL_SIZE_H
#define KVRA2_PIXEL_SIZE_H

#include "core/symbol_description.h"

namespace kvra2 {

struct PixelSize {
    double pixelsPerMm;
    double exactWidth;  // before truncation, for messages
    double exactHeight;
    int width;  // truncated toward zero; 0 when no int can hold it
    int height;
};

PixelSize pixelSizeAt(const SymbolDescription& symbol, float dpi);

}  // namespace kvra2

#endif
