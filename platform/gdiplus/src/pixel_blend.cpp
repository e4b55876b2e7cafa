#include "pixel_blend.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Sixteen pixels at a time: a glyph's rows are mostly runs of ink or of
// nothing, and a block without ink is skipped whole.
void inkCoveredPixels(std::uint32_t* pixels, const std::uint8_t* coverage, std::size_t count, std::uint32_t color) {
    std::size_t x = 0;
#ifdef __SSE2__
    const __m128i ink = _mm_set1_epi32(static_cast<int>(color));
    const __m128i none = _mm_setzero_si128();
    for (; x + 16 <= count; x += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + x));
        const __m128i blank = _mm_cmpeq_epi8(bytes, none);  // all ones where nothing is covered
        const int blankBits = _mm_movemask_epi8(blank);
        if (blankBits == 0xFFFF) continue;
        const __m128i low = _mm_unpacklo_epi8(blank, blank);
        const __m128i high = _mm_unpackhi_epi8(blank, blank);
        const __m128i keep[4] = {_mm_unpacklo_epi16(low, low), _mm_unpackhi_epi16(low, low),
                                 _mm_unpacklo_epi16(high, high), _mm_unpackhi_epi16(high, high)};
        for (int quarter = 0; quarter < 4; ++quarter) {
            auto* at = reinterpret_cast<__m128i*>(pixels + x + 4 * static_cast<std::size_t>(quarter));
            const __m128i kept = _mm_and_si128(keep[quarter], _mm_loadu_si128(at));
            _mm_storeu_si128(at, _mm_or_si128(kept, _mm_andnot_si128(keep[quarter], ink)));
        }
    }
#endif
    for (; x < count; ++x) {
        if (coverage[x] != 0) pixels[x] = color;
    }
}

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
