#include "pixel_blend.h"

#include <cstring>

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

namespace {

void blendCoveredPixel(std::uint32_t& pixel, std::uint32_t covered, std::uint32_t color) {
    if (covered == 0) return;
    if (covered == 255) {
        pixel = color;
    } else if (isOpaque(pixel)) {
        pixel = blendOpaqueOver(pixel, color, covered);
    } else {
        pixel = blendOver(pixel, color, covered / 255.0);
    }
}

}  // namespace

// Four pixels at a time where all four are opaque: blendOpaqueOver's sums in
// 16-bit lanes (every one fits: 255 * 255 + 128 + 255 < 2^16), which give a
// covered pixel the colour and leave an uncovered one as it was.
void blendCoveredPixels(std::uint32_t* pixels, const std::uint8_t* coverage, std::size_t count, std::uint32_t color) {
    std::size_t x = 0;
#ifdef __SSE2__
    const __m128i none = _mm_setzero_si128();
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), none);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto blend = [&](__m128i destination, __m128i covered) {
        const __m128i sum = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(source, covered), _mm_mullo_epi16(destination, _mm_sub_epi16(full, covered))),
            half);
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
    };
    for (; x + 4 <= count; x += 4) {
        int fourCoverages = 0;
        std::memcpy(&fourCoverages, coverage + x, sizeof fourCoverages);
        if (fourCoverages == 0) continue;
        auto* at = reinterpret_cast<__m128i*>(pixels + x);
        const __m128i four = _mm_loadu_si128(at);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alpha), alpha)) != 0xFFFF) {
            for (std::size_t i = x; i < x + 4; ++i) blendCoveredPixel(pixels[i], coverage[i], color);
            continue;
        }
        __m128i covered = _mm_cvtsi32_si128(fourCoverages);
        covered = _mm_unpacklo_epi8(covered, covered);
        covered = _mm_unpacklo_epi16(covered, covered);  // each coverage byte four times
        const __m128i low = blend(_mm_unpacklo_epi8(four, none), _mm_unpacklo_epi8(covered, none));
        const __m128i high = blend(_mm_unpackhi_epi8(four, none), _mm_unpackhi_epi8(covered, none));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) blendCoveredPixel(pixels[x], coverage[x], color);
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
