#include "verify/quiet_zone.h"

#include "verify/work_budget.h"

#include <algorithm>
#include <cmath>

namespace kvra2 {

namespace {

// The light run from `from` outward, in samples: to the first sample below
// the threshold (where the profile crosses it) or the last one taken.
double lightRun(const std::vector<float>& profile, float threshold) {
    for (std::size_t i = 1; i < profile.size(); ++i) {
        if (profile[i] < threshold) {
            const float before = profile[i - 1];
            return static_cast<double>(i - 1) + (threshold - before) / (profile[i] - before);
        }
    }
    return profile.empty() ? 0 : static_cast<double>(profile.size() - 1);
}

// Samples from `from` away from `towards`, at most `samples` of them.
double reachBeyond(const ReducedView& view, const Aperture& aperture, double step, Point from, Point towards,
                   std::size_t samples, float threshold, std::size_t& taken) {
    const Point away = from - towards;
    const double length = std::hypot(away.x, away.y);
    if (!(length > 0) || samples < 2) return 0;
    const double pixelStep = step * view.factor();
    Point end = from + away * (static_cast<double>(samples - 1) * pixelStep / length);
    Point start = from;
    if (!clipToImage(view.original(), 0, start, end)) return 0;
    const std::vector<float> profile = scanProfile(view.pixels(), aperture, view.inView(start), view.inView(end), step);
    taken += profile.size();
    return lightRun(profile, threshold) * pixelStep;
}

}  // namespace

void extendQuietZones(const ReducedView& view, const Aperture& aperture, double step, Verification& verification) {
    const std::size_t used = std::min(verification.work.apertureSamples, kApertureSamples);
    const std::size_t ends = 2 * std::max<std::size_t>(verification.lines.size(), 1);
    const std::size_t allowed = (kApertureSamples - used) / std::max<std::size_t>(aperture.points(), 1) / ends;
    std::size_t taken = 0;
    for (ScanLine& line : verification.lines) {
        const std::vector<ProfileElement>& elements = line.parameters.elements;
        if (!line.decode.decoded || elements.empty()) continue;
        const std::size_t samples = std::min(allowed, line.profile.size());
        const float threshold = line.parameters.globalThreshold;
        const double pixelsPerModule = verification.modulePixels;
        // Only a quiet zone that runs to the line's end goes on beyond it.
        if (line.decode.firstBar == 1) {
            line.quietLeft +=
                reachBeyond(view, aperture, step, line.from, line.to, samples, threshold, taken) / pixelsPerModule;
        }
        if (line.decode.lastBar + 2 == elements.size() && line.profile.size() > 1) {
            // The last sample lies within a step of the line's end.
            const Point along = line.to - line.from;
            const double length = std::hypot(along.x, along.y);
            const Point last = line.from + along * (static_cast<double>(line.profile.size() - 1) * line.step / length);
            line.quietRight +=
                reachBeyond(view, aperture, step, last, line.from, samples, threshold, taken) / pixelsPerModule;
        }
    }
    verification.work.apertureSamples += taken * aperture.points();
}

}  // namespace kvra2
