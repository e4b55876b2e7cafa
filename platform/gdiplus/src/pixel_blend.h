// Source-over compositing of a colour, weighted by how much of the pixel it
// covers, onto a pixel; both are ARGB, not premultiplied.
#ifndef KVRA2_PLATFORM_PIXEL_BLEND_H
#define KVRA2_PLATFORM_PIXEL_BLEND_H

#include <cstdint>

namespace standin {

inline bool isOpaque(std::uint32_t argb) { return (argb >> 24) == 0xFFu; }

// coverage in [0, 1].
std::uint32_t blendOver(std::uint32_t destination, std::uint32_t source, double coverage);

// The same for an opaque source onto an opaque pixel with a coverage of
// coverage / 255, in integers: what glyphs are drawn with.
inline std::uint32_t blendOpaqueOver(std::uint32_t destination, std::uint32_t source, std::uint32_t coverage) {
    std::uint32_t result = 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        std::uint32_t weighted =
            ((source >> shift) & 0xFFu) * coverage + ((destination >> shift) & 0xFFu) * (255 - coverage);
        result |= ((2 * weighted + 255) / 510) << shift;  // weighted / 255, to nearest
    }
    return result;
}

}  // namespace standin

#endif
