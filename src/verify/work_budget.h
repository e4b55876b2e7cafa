// What one verification may cost, whatever image it is given: the decoder
// is handed at most so many pixels a search and the scan lines take at most
// so many aperture samples. Where an image would cost more, a reduced copy
// is sampled instead (verify/reduced_image.h).
#ifndef KVRA2_WORK_BUDGET_H
#define KVRA2_WORK_BUDGET_H

#include <cstddef>

namespace kvra2 {

// One search's copy: 4096 x 4096 pixels, or as many in another shape.
constexpr std::size_t kDecoderPixels = std::size_t{1} << 24;
// Its longest side: the decoder's time grows faster than a row's length.
constexpr int kDecoderSide = 16384;
// The image as it lies and five turns of it.
constexpr int kSearches = 6;
// The symbol's length in the pixels its reading line is looked for in.
constexpr double kReadingSymbolPixels = 16384;
// Of the wide bars, as many have their height measured, spread along the
// symbol; a GS1-128 symbol of 48 characters has about 75.
constexpr std::size_t kMeasuredBars = 128;
// The ten graded lines' samples times the aperture's points: 20 million
// for a 165 mm symbol at 600 dpi, whose aperture is 12 pixels wide.
constexpr std::size_t kApertureSamples = std::size_t{1} << 25;

// The search for bars by their edges (verify/bar_pattern_search.h): twelve
// directions of 160 lines, a sample every half pixel the mean of three,
// over a copy whose diagonal is at most 2048 pixels (1448 x 1448).
constexpr int kPatternDirections = 12;
constexpr int kPatternLines = 160;
constexpr double kPatternDiagonal = 2048;
constexpr std::size_t kPatternSamples = std::size_t{kPatternDirections} * kPatternLines * 3 * (2 * 2048 + 2);

struct VerifyWork {
    std::size_t decoderPixels = 0;    // over every search
    std::size_t patternSamples = 0;   // the search by edges, when it runs
    std::size_t apertureSamples = 0;  // over the graded lines
};

}  // namespace kvra2

#endif
