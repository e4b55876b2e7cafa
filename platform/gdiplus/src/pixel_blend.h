// Source-over compositing of a colour, weighted by how much of the pixel it
// covers, onto a pixel; both are ARGB, not premultiplied.
#ifndef KVRA2_PLATFORM_PIXEL_BLEND_H
#define KVRA2_PLATFORM_PIXEL_BLEND_H

#include <cstdint>

namespace standin {

// coverage in [0, 1].
std::uint32_t blendOver(std::uint32_t destination, std::uint32_t source, double coverage);

}  // namespace standin

#endif
