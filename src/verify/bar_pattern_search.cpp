#include "verify/bar_pattern_search.h"

#include "verify/reduced_image.h"
#include "verify/work_budget.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvra2 {

namespace {

// Half a pixel a sample: a module of one pixel, sampled between pixel
// centres, would blend into its neighbours.
constexpr double kStep = 0.5;
// Start, check character and stop: the fewest bars a symbol has.
constexpr int kLeastBars = 10;
// A light run this many times a segment's median bar is wider than any of
// its spaces (4 X against a median bar of about 2 X): a quiet zone, or
// another mark's gap.
constexpr double kGapBars = 3.5;

struct Run {
    bool dark = false;
    double start = 0;  // along the line, pixels of the searched copy
    double end = 0;
    double width() const { return end - start; }
};

struct Segment {
    double start = 0;
    double end = 0;
    int bars = 0;
    double module = 0;
};

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// Each sample the mean of three a pixel apart along the bars: noise falls,
// edges square to the line stay sharp.
std::vector<float> smoothedLine(const ReflectanceImage& image, Point from, Point along, Point across,
                                std::size_t count) {
    std::vector<float> profile(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Point at = from + along * static_cast<double>(i);
        profile[i] = (sampleReflectance(image, at - across) + sampleReflectance(image, at) +
                      sampleReflectance(image, at + across)) /
                     3;
    }
    return profile;
}

float quantile(std::vector<float> values, double fraction) {
    const auto at = values.begin() + static_cast<long>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Light and dark runs with hysteresis about the middle of the line's light
// and dark (taken a little inside its extremes, which noise sets): a run
// changes only on a clear crossing, its edge where the middle was crossed.
std::vector<Run> runsOf(const std::vector<float>& profile) {
    std::vector<Run> runs;
    if (profile.size() < 2) return runs;
    const float low = quantile(profile, 0.03);
    const float high = quantile(profile, 0.97);
    if (high - low < 0.08F) return runs;
    const float middle = (low + high) / 2;
    const float band = 0.15F * (high - low);
    Run run;
    run.dark = profile[0] < middle;
    double crossing = 0;
    for (std::size_t i = 1; i < profile.size(); ++i) {
        const float before = profile[i - 1];
        const float value = profile[i];
        if ((before < middle) != (value < middle)) {
            crossing = static_cast<double>(i - 1) + (middle - before) / (value - before);
        }
        const bool flips = run.dark ? value > middle + band : value < middle - band;
        if (!flips) continue;
        run.end = crossing;
        runs.push_back(run);
        run = Run{!run.dark, crossing, 0};
    }
    run.end = static_cast<double>(profile.size() - 1);
    runs.push_back(run);
    return runs;
}

double medianBar(const std::vector<Run>& runs, std::size_t first, std::size_t last) {
    std::vector<double> widths;
    for (std::size_t i = first; i <= last; ++i) {
        if (runs[i].dark) widths.push_back(runs[i].width());
    }
    if (widths.empty()) return 0;
    std::nth_element(widths.begin(), widths.begin() + static_cast<long>(widths.size() / 2), widths.end());
    return widths[widths.size() / 2];
}

// Whether runs from to to (bars at both ends) look like a Code 128
// symbol's at about module (X from their count: 6 k + 7 elements for k
// characters before the stop, 11 k + 13 modules): most pairs of a bar and
// the space after it span a whole 2 to 8 modules, with at least three
// different spans, as uniform strokes (a ruled pattern, a line of text)
// do not. The pairs hold under ink spread; a fault may spoil a few. X is
// first brought to the pairs' own scale, for a fault's extra bar moves
// the count.
bool likeCode128(const std::vector<Run>& runs, std::size_t from, std::size_t to, double module) {
    // Runs and X here are in samples.
    std::vector<double> spans;
    for (std::size_t i = from; i + 1 < to; i += 2) spans.push_back(runs[i + 1].end - runs[i].start);
    double measured = 0;
    double nominal = 0;
    for (double span : spans) {
        const double modules = std::round(span / module);
        if (modules < 2 || modules > 8) continue;
        measured += span;
        nominal += modules;
    }
    if (nominal <= 0) return false;
    module = measured / nominal;
    // Within 0.3 X, or half a pixel where X is a pixel or two: edges found
    // by threshold crossings are good to about that.
    const double tolerance = std::max(0.3, 0.5 / (module * kStep));
    std::size_t whole = 0;
    unsigned kinds = 0;
    for (double span : spans) {
        const double modules = span / module;
        const double nearest = std::round(modules);
        if (nearest < 2 || nearest > 8 || std::abs(modules - nearest) >= tolerance) continue;
        ++whole;
        kinds |= 1U << static_cast<unsigned>(nearest);
    }
    int different = 0;
    for (; kinds != 0; kinds &= kinds - 1) ++different;
    return 2 * whole >= spans.size() && different >= 3;
}

// The runs first to last cut where a run is wider than kGapBars median
// bars; each part of enough bars, cut again at its own median, kept.
void splitAtGaps(const std::vector<Run>& runs, std::size_t first, std::size_t last, int depth,
                 std::vector<Segment>& segments) {
    const double limit = kGapBars * medianBar(runs, first, last);
    if (limit <= 0) return;
    std::size_t partStart = first;
    for (std::size_t i = first; i <= last + 1; ++i) {
        const bool cut = i > last || runs[i].width() > limit;
        if (!cut) continue;
        // The part's outer runs are bars.
        std::size_t from = partStart;
        std::size_t to = i;
        while (from < to && !runs[from].dark) ++from;
        while (to > from && !runs[to - 1].dark) --to;
        partStart = i + 1;
        if (to <= from) continue;
        const std::size_t bars = (to - from + 1) / 2;
        if (bars < static_cast<std::size_t>(kLeastBars)) continue;
        if (depth == 0) {
            splitAtGaps(runs, from, to - 1, 1, segments);
            continue;
        }
        const double module = (runs[to - 1].end - runs[from].start) /
                              (11 * std::max(2.0, std::round((2.0 * static_cast<double>(bars) - 8) / 6)) + 13);
        if (!likeCode128(runs, from, to, module)) continue;
        Segment segment;
        segment.start = runs[from].start;
        segment.end = runs[to - 1].end;
        segment.bars = static_cast<int>(bars);
        segment.module = module;
        segments.push_back(segment);
    }
}

struct Found {
    Point start;  // in the searched copy
    Point end;
};

// The same bars on neighbouring lines. The most bars over its lines wins:
// lines in the symbol's own direction cross all of its bars, lines at an
// angle to it fewer, and fewer of them cross it.
struct Chain {
    std::vector<Found> lines;
    std::vector<double> modules;
    int bars = 0;
    bool better(const Chain& other) const { return bars > other.bars; }
};

}  // namespace

PatternSearch findBarPattern(const ReflectanceImage& image) {
    PatternSearch search;
    int factor = 1;
    while (std::hypot(std::ceil(image.width / static_cast<double>(factor)),
                      std::ceil(image.height / static_cast<double>(factor))) > kPatternDiagonal) {
        ++factor;
    }
    const ReducedView view(image, factor);
    const ReflectanceImage& pixels = view.pixels();
    const Point centre{pixels.width / 2.0, pixels.height / 2.0};
    const double diagonal = std::hypot(pixels.width, pixels.height);
    const double pitch = diagonal / kPatternLines;
    Chain best;
    for (int direction = 0; direction < kPatternDirections; ++direction) {
        const double angle = direction * M_PI / kPatternDirections;
        const Point along{std::cos(angle), std::sin(angle)};
        const Point across{-along.y, along.x};
        // Segments of the line before, each with the chain it ends.
        std::vector<std::pair<Segment, Chain>> previous;
        for (int index = 0; index < kPatternLines; ++index) {
            const double offset = (index + 0.5) * pitch - diagonal / 2;
            const Point origin = centre + across * offset - along * (diagonal / 2);
            Point from = origin;
            Point to = origin + along * diagonal;
            std::vector<std::pair<Segment, Chain>> current;
            if (clipToImage(pixels, 0, from, to)) {
                const double skipped = dot(from - origin, along);
                const auto count = static_cast<std::size_t>(std::floor(dot(to - from, along) / kStep)) + 1;
                search.samples += 3 * count;
                std::vector<Segment> segments;
                const std::vector<Run> runs = runsOf(smoothedLine(pixels, from, along * kStep, across, count));
                if (!runs.empty()) splitAtGaps(runs, 0, runs.size() - 1, 0, segments);
                for (Segment segment : segments) {
                    segment.start = skipped + segment.start * kStep;
                    segment.end = skipped + segment.end * kStep;
                    segment.module *= kStep;
                    // The same bars a line earlier: both ends where they were,
                    // but for a symbol up to 7.5 degrees off the direction
                    // (0.13 of the pitch) and the edges' noise. A line across
                    // the bars at a steeper angle ends on their top or bottom,
                    // which moves along it faster.
                    const double tolerance = 0.2 * pitch + 2;
                    Chain chain;
                    for (const auto& [before, itsChain] : previous) {
                        if (std::abs(before.start - segment.start) < tolerance &&
                            std::abs(before.end - segment.end) < tolerance && itsChain.better(chain)) {
                            chain = itsChain;
                        }
                    }
                    chain.lines.push_back({origin + along * segment.start, origin + along * segment.end});
                    chain.modules.push_back(segment.module);
                    chain.bars += segment.bars;
                    // Bars seen on a line or two only may be a word of text
                    // or a pattern in the ground.
                    if (chain.lines.size() >= 3 && chain.better(best)) best = chain;
                    current.emplace_back(segment, std::move(chain));
                }
            }
            previous = std::move(current);
        }
    }
    if (best.lines.empty()) return search;
    const Found& first = best.lines.front();
    const Found& last = best.lines.back();
    const Point bars = (last.start - first.start) + (last.end - first.end);
    const double height = std::hypot(bars.x, bars.y) / 2;
    SymbolAxis axis;
    const Found& middle = best.lines[best.lines.size() / 2];
    const Found& beside = best.lines[(best.lines.size() - 1) / 2];
    axis.start = (middle.start + beside.start) * (0.5 * factor);
    axis.end = (middle.end + beside.end) * (0.5 * factor);
    const Point length = axis.end - axis.start;
    const double norm = std::hypot(length.x, length.y);
    if (norm <= 0) return search;
    axis.across = {-length.y / norm, length.x / norm};
    axis.spread = (height + pitch) * factor;
    std::vector<double> modules = best.modules;
    std::nth_element(modules.begin(), modules.begin() + static_cast<long>(modules.size() / 2), modules.end());
    axis.modulePixels = modules[modules.size() / 2] * factor;
    search.axis = axis;
    return search;
}

}  // namespace kvra2
