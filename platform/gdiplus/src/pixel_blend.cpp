#include "pixel_blend.h"

namespace standin {
namespace {

struct ByteFractions {
    double of[256];
};

constexpr ByteFractions makeByteFractions() {
    ByteFractions fractions{};
    for (int byte = 0; byte < 256; ++byte) fractions.of[byte] = byte / 255.0;
    return fractions;
}

// byte / 255 for every byte, worked out once instead of dividing per pixel.
constexpr ByteFractions kByteFractions = makeByteFractions();

double channel(std::uint32_t argb, int shift) { return kByteFractions.of[(argb >> shift) & 0xFFu]; }

// Rounds a value in [0, 1] to the nearest byte, halves away from zero.
std::uint32_t toByte(double value) {
    double scaled = value * 255.0 + 0.5;
    if (scaled < 1.0) return 0;
    return scaled >= 255.0 ? 255u : static_cast<std::uint32_t>(scaled);
}

}  // namespace

std::uint32_t blendOver(std::uint32_t destination, std::uint32_t source, double coverage) {
    if (coverage <= 0.0) return destination;
    double sourceAlpha = channel(source, 24) * (coverage < 1.0 ? coverage : 1.0);
    if (sourceAlpha >= 1.0) return source;
    if (isOpaque(destination)) {
        // Onto an opaque pixel (all a label holds) the result stays opaque.
        double kept = 1.0 - sourceAlpha;
        std::uint32_t result = 0xFF000000u;
        for (int shift = 16; shift >= 0; shift -= 8) {
            result |= toByte(channel(source, shift) * sourceAlpha + channel(destination, shift) * kept) << shift;
        }
        return result;
    }
    double destinationAlpha = channel(destination, 24);
    double kept = destinationAlpha * (1.0 - sourceAlpha);
    double alpha = sourceAlpha + kept;
    if (alpha <= 0.0) return 0;
    std::uint32_t result = toByte(alpha) << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double mixed = (channel(source, shift) * sourceAlpha + channel(destination, shift) * kept) / alpha;
        result |= toByte(mixed) << shift;
    }
    return result;
}

}  // namespace standin
