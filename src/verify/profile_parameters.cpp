#include "verify/profile_parameters.h"

#include <algorithm>
#include <cmath>

namespace kvra2 {

namespace {

// How far the element's worst inner peak (bar) or valley (space) stands
// out from the deepest extremes on either side of it: edge ramps have
// nothing beyond them, so only a bump inside the element counts.
void measureNonUniformity(const std::vector<float>& profile, std::size_t from, std::size_t to,
                          ProfileElement& element) {
    if (to <= from + 2) return;
    const float sign = element.bar ? 1.0F : -1.0F;
    const std::size_t count = to - from;
    std::vector<float> leftBest(count);
    std::vector<float> rightBest(count);
    float best = sign * profile[from];
    for (std::size_t i = 0; i < count; ++i) {
        best = std::min(best, sign * profile[from + i]);
        leftBest[i] = best;
    }
    best = sign * profile[to - 1];
    for (std::size_t i = count; i-- > 0;) {
        best = std::min(best, sign * profile[from + i]);
        rightBest[i] = best;
    }
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const float height = sign * profile[from + i] - std::max(leftBest[i], rightBest[i]);
        if (height > element.nonUniformity) {
            element.nonUniformity = height;
            element.nonUniformityAt = static_cast<double>(from + i);
        }
    }
}

}  // namespace

ProfileParameters measureProfile(const std::vector<float>& profile) {
    ProfileParameters parameters;
    if (profile.size() < 2) return parameters;
    const auto [lowest, highest] = std::minmax_element(profile.begin(), profile.end());
    parameters.rmin = *lowest;
    parameters.rmax = *highest;
    parameters.symbolContrast = parameters.rmax - parameters.rmin;
    parameters.globalThreshold = parameters.rmin + parameters.symbolContrast / 2;
    const float threshold = parameters.globalThreshold;
    if (parameters.symbolContrast <= 0) return parameters;

    std::size_t from = 0;
    ProfileElement element;
    element.bar = profile[0] < threshold;
    element.start = 0;
    for (std::size_t i = 1; i <= profile.size(); ++i) {
        const bool ends = i == profile.size() || (profile[i] < threshold) != element.bar;
        if (!ends) continue;
        if (i == profile.size()) {
            element.end = static_cast<double>(profile.size() - 1);
        } else {
            const float before = profile[i - 1];
            const float after = profile[i];
            element.end = static_cast<double>(i - 1) + (threshold - before) / (after - before);
        }
        const auto span =
            std::minmax_element(profile.begin() + static_cast<long>(from), profile.begin() + static_cast<long>(i));
        element.reflectance = element.bar ? *span.first : *span.second;
        measureNonUniformity(profile, from, i, element);
        parameters.elements.push_back(element);
        element = ProfileElement{};
        element.bar = i < profile.size() && profile[i] < threshold;
        element.start = parameters.elements.back().end;
        from = i;
    }
    const SymbolSpan whole = measureSpan(parameters, 0, parameters.elements.size() - 1);
    parameters.minimumEdgeContrast = whole.minimumEdgeContrast;
    parameters.weakestEdge = whole.weakestEdge;
    return parameters;
}

SymbolSpan measureSpan(const ProfileParameters& parameters, std::size_t first, std::size_t last) {
    SymbolSpan span;
    span.minimumEdgeContrast = parameters.symbolContrast;
    for (std::size_t i = first; i <= last && i < parameters.elements.size(); ++i) {
        const ProfileElement& element = parameters.elements[i];
        if (i > first) {
            const float contrast = std::abs(element.reflectance - parameters.elements[i - 1].reflectance);
            if (contrast < span.minimumEdgeContrast) {
                span.minimumEdgeContrast = contrast;
                span.weakestEdge = i;
            }
        }
        if (element.nonUniformity > span.largestNonUniformity) {
            span.largestNonUniformity = element.nonUniformity;
            span.worstElement = i;
        }
    }
    return span;
}

}  // namespace kvra2
