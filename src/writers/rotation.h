// Quarter turns of the output, clockwise as label printers count them
// (ZPL's R, I and B), for labels printed ladder-wise.
#ifndef KVRA2_ROTATION_H
#define KVRA2_ROTATION_H

#include <memory>
#include <optional>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

// Whether the turn lays the symbol on its side, swapping width and height.
inline bool swapsSides(int degrees) { return degrees == 90 || degrees == 270; }

// A new bitmap of the source's pixels turned clockwise by degrees (90, 180
// or 270), with its resolution swapped to match; null when no memory or
// pixels could be had.
std::unique_ptr<Gdiplus::Bitmap> rotatedBitmap(Gdiplus::Bitmap& source, int degrees);

}  // namespace kvra2

#endif
