// Colours of the bars and the ground as the command line gives them, and
// the contrast scanners see between them.
#ifndef KVRA2_COLOUR_H
#define KVRA2_COLOUR_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvra2 {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kTransparent = 0x00000000;

// "#rrggbb" of an ARGB colour, its alpha left out.
std::string hexColour(std::uint32_t argb);

// Whether a colour prints as black or as no ink at all on white paper:
// what a bilevel format (PBM, ZPL) can hold.
inline bool isBlack(std::uint32_t argb) { return argb == kOpaqueBlack; }
inline bool isPaper(std::uint32_t argb) { return argb == kOpaqueWhite || (argb >> 24) == 0; }

// The warnings scanners give reason for: bars lighter than their ground,
// a symbol contrast below 40 % in luminance, or below 40 % under the red
// light (660 nm) of laser and LED scanners, which red bars do not absorb.
// A transparent ground counts as white paper.
std::vector<std::string> contrastWarnings(std::uint32_t bars, std::uint32_t ground);

}  // namespace kvra2

#endif
