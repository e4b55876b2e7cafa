// Source-over compositing of a colour, weighted by how much of the pixel it
// covers, onto a pixel; both are ARGB, not premultiplied.
#ifndef KVRA2_PLATFORM_PIXEL_BLEND_H
#define KVRA2_PLATFORM_PIXEL_BLEND_H

#include <cstddef>
#include <cstdint>

namespace standin {

inline bool isOpaque(std::uint32_t argb) { return (argb >> 24) == 0xFFu; }

// Red, green and blue alike.
inline bool isGrey(std::uint32_t argb) { return ((argb ^ (argb >> 8)) & 0xFFFFu) == 0; }

// Sets each pixel whose coverage is not 0 to color, and leaves the others:
// a row of a bilevel glyph in an opaque brush.
void inkCoveredPixels(std::uint32_t* pixels, const std::uint8_t* coverage, std::size_t count, std::uint32_t color);

// Blends an opaque color onto each pixel by its coverage (0 none to 255
// full), exactly as blendOpaqueOver does, or blendOver for a pixel that is
// not opaque: a row of an anti-aliased glyph in an opaque brush.
void blendCoveredPixels(std::uint32_t* pixels, const std::uint8_t* coverage, std::size_t count, std::uint32_t color);

// coverage in [0, 1].
std::uint32_t blendOver(std::uint32_t destination, std::uint32_t source, double coverage);

// The same for an opaque source onto an opaque pixel with a coverage of
// coverage / 255, in integers: what glyphs are drawn with. Red and blue are
// worked out side by side in one word (each weighted sum fits 16 bits), and
// each sum w is divided by 255 to nearest as (t + (t >> 8)) >> 8 with
// t = w + 128, exact for every sum of two bytes' products.
inline std::uint32_t blendOpaqueOver(std::uint32_t destination, std::uint32_t source, std::uint32_t coverage) {
    const std::uint32_t kept = 255 - coverage;
    std::uint32_t redBlue = (source & 0xFF00FFu) * coverage + (destination & 0xFF00FFu) * kept + 0x800080u;
    std::uint32_t green = ((source >> 8) & 0xFFu) * coverage + ((destination >> 8) & 0xFFu) * kept + 0x80u;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    green = ((green + (green >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | redBlue | green << 8;
}

// A coverage in [0, 1] in 2^32nds, rounded to nearest: the weight of the
// integer blend below (exact for every coverage of k / 2^32).
constexpr std::uint64_t kFullWeight = std::uint64_t{1} << 32;
inline std::uint64_t coverageWeight(double coverage) {
    if (!(coverage > 0.0)) return 0;
    if (coverage >= 1.0) return kFullWeight;
    // Positive and below 2^32, so the truncation rounds to nearest; where
    // adding the half itself rounds up, the weight is still within half a
    // unit and a hair, well inside blendOpaqueWeighted's margin.
    return static_cast<std::uint64_t>(coverage * 4294967296.0 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// blendOver for an opaque source onto an opaque pixel, in integers: each
// channel is the weighted mean of the two, rounded to nearest. A weight is
// off the coverage by half a unit at most, which moves a channel's mean by
// less than 128 units; when a mean lies that close to a half, blendOver's
// own rounding decides, so that both always give the very same bytes.
inline std::uint32_t blendOpaqueWeighted(std::uint32_t destination, std::uint32_t source, double coverage,
                                         std::uint64_t weight) {
    constexpr std::uint64_t kHalf = kFullWeight / 2;
    constexpr std::uint64_t kNearHalf = 256;
    // Each a grey (black bars on white, as labels are): the three channels
    // are one and the same sum.
    if (isGrey(source) && isGrey(destination)) {
        const std::uint64_t mean = (source & 0xFFu) * weight + (destination & 0xFFu) * (kFullWeight - weight) + kHalf;
        const std::uint64_t fraction = mean & (kFullWeight - 1);
        if (fraction < kNearHalf || fraction > kFullWeight - kNearHalf) return blendOver(destination, source, coverage);
        return 0xFF000000u | static_cast<std::uint32_t>(mean >> 32) * 0x010101u;
    }
    std::uint32_t result = 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        std::uint64_t mean =
            ((source >> shift) & 0xFFu) * weight + ((destination >> shift) & 0xFFu) * (kFullWeight - weight) + kHalf;
        std::uint64_t fraction = mean & (kFullWeight - 1);
        if (fraction < kNearHalf || fraction > kFullWeight - kNearHalf) return blendOver(destination, source, coverage);
        result |= static_cast<std::uint32_t>(mean >> 32) << shift;
    }
    return result;
}

}  // namespace standin

#endif
