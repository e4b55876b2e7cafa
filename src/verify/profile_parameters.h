// What a scan reflectance profile shows by itself: its extremes, the global
// threshold halfway between them, the elements it cuts the profile into,
// their reflectances and edge contrasts, and the non-uniformity inside each.
#ifndef KVRA2_PROFILE_PARAMETERS_H
#define KVRA2_PROFILE_PARAMETERS_H

#include <cstddef>
#include <vector>

namespace kvra2 {

struct ProfileElement {
    bool bar = false;
    double start = 0;  // edges, in samples (fractional where the threshold is crossed)
    double end = 0;
    float reflectance = 0;  // a bar's lowest, a space's highest
    float nonUniformity = 0;
    double nonUniformityAt = 0;  // the sample of its worst peak or valley
    double width() const { return end - start; }
};

struct ProfileParameters {
    float rmin = 0;
    float rmax = 0;
    float symbolContrast = 0;
    float globalThreshold = 0;
    float minimumEdgeContrast = 0;
    std::size_t weakestEdge = 0;  // the element after it
    std::vector<ProfileElement> elements;
};

ProfileParameters measureProfile(const std::vector<float>& profile);

// Modulation and defects of the elements first to last (a symbol and its
// quiet zones): minimum edge contrast over symbol contrast, and the largest
// non-uniformity over symbol contrast with the element it is in.
struct SymbolSpan {
    float minimumEdgeContrast = 0;
    std::size_t weakestEdge = 0;
    float largestNonUniformity = 0;
    std::size_t worstElement = 0;
};
SymbolSpan measureSpan(const ProfileParameters& parameters, std::size_t first, std::size_t last);

}  // namespace kvra2

#endif
