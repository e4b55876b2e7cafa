#include "verify/bar_pattern_search.h"
#include "verify/iso_grades.h"
#include "verify/quiet_zone.h"
#include "verify/reduced_image.h"
#include "verify/symbol_location.h"
#include "verify/symbol_values_text.h"
#include "verify/verification.h"
#include "verify/work_budget.h"

#include "gs1/gs1_check.h"
#include "gs1/gs1_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace kvra2 {

namespace {

constexpr int kScanLines = 10;
constexpr double kQuietZoneModules = 10.0;
// Sampled beyond the quiet zone's edge so that a blurred edge still shows.
constexpr double kSampledQuietZone = 10.5;
constexpr double kMmPerInch = 25.4;

struct Line {
    Point from;
    Point to;
    double step = 0;
    std::vector<float> profile;
    ProfileParameters parameters;
    ReferenceDecode decode;
};

Point unitOf(Point along) {
    const double length = std::hypot(along.x, along.y);
    return along * (1 / length);
}

// From and to in the image's pixels; the aperture and the step in the view's.
Line sampleLine(const ReducedView& view, const Aperture& aperture, Point from, Point to, double step) {
    Line line;
    // Up to the image's edge: a quiet zone that reaches it is as wide as the
    // image shows, and no wider.
    if (!clipToImage(view.original(), 0, from, to)) return line;
    line.from = from;
    line.to = to;
    line.step = step * view.factor();
    line.profile = scanProfile(view.pixels(), aperture, view.inView(from), view.inView(to), step);
    line.parameters = measureProfile(line.profile);
    line.decode = referenceDecode(line.parameters.elements);
    return line;
}

// Samples a module's eighth apart, within a quarter and one pixel.
double sampleStep(double modulePixels) { return std::clamp(modulePixels / 8, 0.25, 1.0); }

// The aperture lines are looked for through: 0.8 X, but at most 6 pixels of
// the view (29 points), for its cost grows with its area; the graded lines
// take the true one.
double findingAperture(double modulePixels, const ReducedView& view) {
    return std::min(0.8 * modulePixels / view.factor(), 6.0);
}

Point alongLine(const Line& line, double sample) {
    return line.from + unitOf(line.to - line.from) * (sample * line.step);
}

// A line through the symbol's middle that decodes, read left to right, in
// the direction the finder gave: through a point first, as the finder read
// its rows; then, where the search estimated X, through the aperture a
// verifier reads with, which smooths the noise and hairline faults a point
// sees as edges.
std::optional<Line> findDecodingLine(const ReducedView& image, const SymbolAxis& axis) {
    const Point along = axis.end - axis.start;
    const double length = std::hypot(along.x, along.y);
    const Point extra = unitOf(along) * (0.25 * length + 16);
    std::vector<double> diameters{0};
    if (axis.modulePixels > 0) diameters.push_back(findingAperture(axis.modulePixels, image));
    const double offsets[] = {0, 0.2, -0.2, 0.4, -0.4, 0.8, -0.8};
    const double reach = std::max(axis.spread / 2, 4.0);
    for (double diameter : diameters) {
        const Aperture aperture(diameter);
        const double step = diameter > 0 ? sampleStep(axis.modulePixels / image.factor()) : 0.5;
        for (double offset : offsets) {
            const Point shift = axis.across * (offset * reach);
            for (int flip = 0; flip < 2; ++flip) {
                const Point from = flip == 0 ? axis.start - extra : axis.end + extra;
                const Point to = flip == 0 ? axis.end + extra : axis.start - extra;
                Line line = sampleLine(image, aperture, from + shift, to + shift, step);
                if (line.decode.decoded) return line;
            }
        }
    }
    return std::nullopt;
}

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// The outer bars of a line that does not decode: those nearest the ends
// of the symbol as located, within a module; false when no bar is there.
bool locateBars(Line& line, Point start, Point end, double modulePixels) {
    if (line.profile.empty()) return false;
    const Point direction = unitOf(line.to - line.from);
    const double module = modulePixels / line.step;
    const double startAt = dot(start - line.from, direction) / line.step - module;
    const double endAt = dot(end - line.from, direction) / line.step + module;
    bool any = false;
    for (std::size_t i = 0; i < line.parameters.elements.size(); ++i) {
        const ProfileElement& element = line.parameters.elements[i];
        if (!element.bar || element.end < startAt || element.start > endAt) continue;
        if (!any) line.decode.firstBar = i;
        line.decode.lastBar = i;
        any = true;
    }
    return any;
}

// Where no line decodes, the line through the middle of the bars the search
// found, read through the aperture, X the search's estimate. The symbol is
// measured all the same, and graded as one that does not decode.
std::optional<Line> undecodedLine(const ReducedView& image, const SymbolAxis& axis) {
    if (!(axis.modulePixels > 0)) return std::nullopt;
    const Point direction = unitOf(axis.end - axis.start);
    const Point margin = direction * (kSampledQuietZone * axis.modulePixels);
    const Aperture aperture(findingAperture(axis.modulePixels, image));
    Line line = sampleLine(image, aperture, axis.start - margin, axis.end + margin,
                           sampleStep(axis.modulePixels / image.factor()));
    if (!locateBars(line, axis.start, axis.end, axis.modulePixels)) return std::nullopt;
    line.decode.moduleSamples = axis.modulePixels / line.step;
    return line;
}

Point symbolEdge(const Line& line, bool start) {
    const ProfileElement& bar = line.parameters.elements[start ? line.decode.firstBar : line.decode.lastBar];
    return alongLine(line, start ? bar.start : bar.end);
}

// The finder reads rows: at an angle its direction is not square to the
// bars. The start and stop edges seen by two lines apart along the bars give
// the bars' own direction; the reading line is turned square to it, through
// the symbol's middle. Lines close together (a steep angle leaves the bars
// soon) give the direction coarsely: apart says how far they were.
std::optional<Line> squareToBars(const ReducedView& image, const Line& decoding, double modulePixels, double& apart) {
    const Point direction = unitOf(decoding.to - decoding.from);
    const Point across{-direction.y, direction.x};
    const Point start = symbolEdge(decoding, true);
    const Point end = symbolEdge(decoding, false);
    const Point extra =
        direction * ((12 + 0.1 * std::hypot(end.x - start.x, end.y - start.y) / modulePixels) * modulePixels);
    // Through a point first; then through an aperture of 0.8 X, where noise
    // or a hairline fault keeps the point's lines from decoding.
    for (double diameter : {0.0, findingAperture(modulePixels, image)}) {
        const Aperture aperture(diameter);
        const double step = diameter > 0 ? sampleStep(modulePixels / image.factor()) : 0.5;
        for (apart = 24 * modulePixels; apart >= 0.75 * modulePixels; apart /= 2) {
            const Line above =
                sampleLine(image, aperture, start - extra + across * apart, end + extra + across * apart, step);
            const Line below =
                sampleLine(image, aperture, start - extra - across * apart, end + extra - across * apart, step);
            if (!above.decode.decoded || !below.decode.decoded) continue;
            const Point bars = (symbolEdge(above, true) - symbolEdge(below, true)) +
                               (symbolEdge(above, false) - symbolEdge(below, false));
            Point square = unitOf(Point{bars.y, -bars.x});
            if (square.x * direction.x + square.y * direction.y < 0) square = square * -1;
            const Point middle = (symbolEdge(above, true) + symbolEdge(below, true) + symbolEdge(above, false) +
                                  symbolEdge(below, false)) *
                                 0.25;
            const double halfLength = std::hypot(end.x - start.x, end.y - start.y) / 2;
            const Point reach = square * (halfLength + extra.x * direction.x + extra.y * direction.y);
            Line squared = sampleLine(image, aperture, middle - reach, middle + reach, step);
            if (squared.decode.decoded) return squared;
        }
    }
    return std::nullopt;
}

std::optional<Line> findReadingLine(const ReducedView& image, const SymbolAxis& axis) {
    std::optional<Line> decoding = findDecodingLine(image, axis);
    if (!decoding) return decoding;
    const double modulePixels = decoding->decode.moduleSamples * decoding->step;
    double apart = 0;
    std::optional<Line> squared = squareToBars(image, *decoding, modulePixels, apart);
    if (!squared) return decoding;
    // Once nearly square, lines further apart fit within the bars.
    if (apart < 2 * modulePixels) {
        std::optional<Line> again = squareToBars(image, *squared, modulePixels, apart);
        if (again) return again;
    }
    return squared;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The wide bars whose height is measured: every one, or as many as are
// measured spread evenly along the symbol.
std::vector<std::size_t> measuredBars(const Line& line, double modulePixels) {
    std::vector<std::size_t> wide;
    for (std::size_t i = line.decode.firstBar; i <= line.decode.lastBar; ++i) {
        const ProfileElement& element = line.parameters.elements[i];
        if (element.bar && element.width() * line.step >= 1.5 * modulePixels) wide.push_back(i);
    }
    if (wide.size() <= kMeasuredBars) return wide;
    std::vector<std::size_t> spread;
    for (std::size_t i = 0; i < kMeasuredBars; ++i) spread.push_back(wide[i * wide.size() / kMeasuredBars]);
    return spread;
}

// How far the wide bars reach from the reading line each way, in pixels.
// The bars are followed row by row and end where they turn light and stay
// light: a thin white line across every bar (a dead print element, a dot
// row not printed) is crossed where nearly every bar is dark beyond it
// with the spaces between still light, which text or a rule is not.
void measureBarReach(const ReducedView& view, const Line& line, Point across, double modulePixels, double& up,
                     double& down) {
    const ReflectanceImage& image = view.original();
    const float threshold = line.parameters.globalThreshold;
    // Half a pixel of the view a step, up to the image's diagonal (and
    // within four times the longest symbol a reading line is looked for on).
    const double pixel = view.factor();
    const double limit = std::min(std::hypot(image.width, image.height), 4 * kReadingSymbolPixels * pixel);
    const double widestGap = std::max(4 * pixel, modulePixels);
    std::vector<Point> bars;
    std::vector<Point> spaces;
    for (std::size_t i : measuredBars(line, modulePixels)) {
        const ProfileElement& element = line.parameters.elements[i];
        bars.push_back(alongLine(line, (element.start + element.end) / 2));
        if (i < line.decode.lastBar) {
            const ProfileElement& space = line.parameters.elements[i + 1];
            spaces.push_back(alongLine(line, (space.start + space.end) / 2));
        }
    }
    const auto inImage = [&](Point at) { return at.x >= 0 && at.y >= 0 && at.x < image.width && at.y < image.height; };
    for (int sign = -1; sign <= 1; sign += 2) {
        std::vector<double> reach(bars.size(), 0);
        std::vector<double> darkAt(bars.size(), 0);
        std::vector<float> darkReflectance(bars.size());
        std::vector<float> before(bars.size());
        for (std::size_t b = 0; b < bars.size(); ++b) before[b] = darkReflectance[b] = view.sample(bars[b]);
        double barsAt = 0;  // the farthest row where the bars were
        std::vector<float> row(bars.size());
        for (double t = 0.5 * pixel; t < limit && t - barsAt <= widestGap + 1.5 * pixel; t += 0.5 * pixel) {
            const Point shift = across * (sign * t);
            if (!std::all_of(bars.begin(), bars.end(), [&](Point bar) { return inImage(bar + shift); })) break;
            std::size_t dark = 0;
            for (std::size_t b = 0; b < bars.size(); ++b) {
                row[b] = view.sample(bars[b] + shift);
                dark += row[b] < threshold ? 1 : 0;
            }
            const double share = bars.empty() ? 0 : static_cast<double>(dark) / static_cast<double>(bars.size());
            bool barsHere = share >= 0.5;
            if (barsHere && t - barsAt > 1.5 * pixel) {
                std::size_t light = 0;
                for (Point space : spaces) light += view.sample(space + shift) >= threshold ? 1 : 0;
                barsHere = share >= 0.9 && 2 * light >= spaces.size();
            }
            if (barsHere) barsAt = t;
            // Each bar's own edge, within the rows the bars reach.
            if (t - barsAt <= 1.5 * pixel) {
                for (std::size_t b = 0; b < bars.size(); ++b) {
                    if (row[b] >= threshold) {
                        // The samples are interpolated between pixel centres,
                        // so the edge is where they cross the threshold.
                        if (before[b] < threshold) {
                            reach[b] = darkAt[b] + (t - darkAt[b]) * (threshold - darkReflectance[b]) /
                                                       (row[b] - darkReflectance[b]);
                        }
                    } else {
                        darkAt[b] = t;
                        darkReflectance[b] = row[b];
                        // At the image's border the edge lies within the next half pixel.
                        reach[b] = t + 0.25 * pixel;
                    }
                }
            }
            before = row;
        }
        (sign < 0 ? down : up) = median(reach);
    }
}

int apertureReferenceFor(double moduleMm) {
    // The largest standard aperture within 80 % of X.
    static const int kReferences[] = {20, 10, 8, 6, 5, 3};
    for (int reference : kReferences) {
        if (reference * kMmPerInch / 1000 <= 0.8 * moduleMm) return reference;
    }
    return 3;
}

// A line that does not decode is measured over the bars between start and
// end, where the symbol was located: its quiet zones, modulation and
// defects are the symbol's, not of other print along the line.
ScanLine gradeLine(Line line, double modulePixels, Point start, Point end) {
    const bool located = line.decode.decoded || locateBars(line, start, end, modulePixels);
    ScanLine scan;
    scan.from = line.from;
    scan.to = line.to;
    scan.step = line.step;
    const ProfileParameters& parameters = line.parameters;
    const ReferenceDecode& decode = line.decode;
    ParameterGrades& grades = scan.grades;
    grades.symbolContrast = symbolContrastGrade(parameters.symbolContrast);
    grades.minimumReflectance = minimumReflectanceGrade(parameters.rmin, parameters.rmax);
    std::size_t first = 0;
    std::size_t last = parameters.elements.empty() ? 0 : parameters.elements.size() - 1;
    if (located) {
        first = decode.firstBar > 0 ? decode.firstBar - 1 : 0;
        last = std::min(decode.lastBar + 1, last);
        const double samplesPerModule = modulePixels / line.step;
        const ProfileElement& before = parameters.elements[first];
        const ProfileElement& after = parameters.elements[last];
        scan.quietLeft = decode.firstBar > 0 ? before.width() / samplesPerModule : 0;
        scan.quietRight = last > decode.lastBar ? after.width() / samplesPerModule : 0;
        const double tolerance = 1 / samplesPerModule;
        grades.quietZones =
            scan.quietLeft >= kQuietZoneModules - tolerance && scan.quietRight >= kQuietZoneModules - tolerance ? 4 : 0;
        grades.decode = decode.decoded ? 4 : 0;
        grades.decodability = decode.decoded ? decodabilityGrade(decode.decodability) : 0;
    }
    const SymbolSpan span = measureSpan(parameters, first, last);
    const float contrast = parameters.symbolContrast > 0 ? parameters.symbolContrast : 1;
    scan.modulation = span.minimumEdgeContrast / contrast;
    scan.defects = span.largestNonUniformity / contrast;
    scan.weakestEdge = span.weakestEdge;
    scan.worstElement = span.worstElement;
    grades.minimumEdgeContrast = minimumEdgeContrastGrade(span.minimumEdgeContrast);
    grades.modulation = modulationGrade(scan.modulation);
    grades.defects = defectsGrade(scan.defects);
    scan.grade = grades.lowest();
    scan.profile = std::move(line.profile);
    scan.parameters = line.parameters;
    scan.decode = line.decode;
    return scan;
}

void checkData(const ScanLine& line, const VerifyOptions& options, Verification& verification) {
    std::vector<int> values;
    for (std::size_t i = 0; i + 1 < line.decode.characters.size(); ++i)
        values.push_back(line.decode.characters[i].value);
    const TransmittedData data = transmittedData(values);
    verification.gs1 = data.gs1;
    verification.data = data.bytes;
    if (data.gs1) {
        verification.bracketed = bracketedElementStrings(data.bytes);
        if (verification.bracketed.empty()) {
            verification.dataFindings.emplace_back(
                "the data starts with an application identifier GS1 does not define");
        } else {
            for (const Gs1Finding& finding : gs1Findings(verification.bracketed, gs1CurrentYear())) {
                verification.dataFindings.push_back(finding.text);
            }
        }
    }
    if (options.expected) {
        const std::string& shown = data.gs1 ? verification.bracketed : verification.data;
        verification.expectedMatch = *options.expected == shown ? 1 : 0;
    }
}

// locatedModules: the symbol's length in X as located, for when no line
// decodes.
void measureSize(Verification& verification, double locatedModules) {
    const double mmPerPixel = kMmPerInch / verification.dpi;
    SymbolMeasures measures;
    measures.moduleMm = verification.modulePixels * mmPerPixel;
    measures.barHeightMm = verification.barHeightPixels * mmPerPixel;
    measures.barGrowthMm = verification.barGrowthModules * measures.moduleMm;
    double quietLeft = kSampledQuietZone;
    double quietRight = kSampledQuietZone;
    std::size_t modules = 0;
    for (const ScanLine& line : verification.lines) {
        if (!line.decode.decoded) continue;
        quietLeft = std::min(quietLeft, line.quietLeft);
        quietRight = std::min(quietRight, line.quietRight);
        modules = line.decode.characters.size() * 11 + 13;
    }
    const double symbolModules = modules > 0 ? static_cast<double>(modules) : std::round(locatedModules);
    measures.lengthMm = (symbolModules + 2 * kQuietZoneModules) * measures.moduleMm;
    verification.measures = measures;
    if (!verification.gs1) return;
    Gs1SymbolGeometry geometry;
    geometry.moduleWidth = measures.moduleMm;
    geometry.barHeight = measures.barHeightMm;
    // Only as much quiet zone as was looked at can be vouched for.
    geometry.quietZoneLeft = std::min(quietLeft, kQuietZoneModules) * measures.moduleMm;
    geometry.quietZoneRight = std::min(quietRight, kQuietZoneModules) * measures.moduleMm;
    geometry.totalWidth = measures.lengthMm;
    verification.sizeFindings = gs1GeometryWarnings(geometry);
}

void writeGradeText(Verification& verification) {
    char text[64];
    if (verification.apertureReference > 0) {
        std::snprintf(text, sizeof text, "%.1f/%02d/660", verification.grade, verification.apertureReference);
    } else {
        // Without the resolution the aperture is known only in X.
        std::snprintf(text, sizeof text, "%.1f/0.8X/660", verification.grade);
    }
    verification.gradeText = text;
}

// The resolution sizes and the aperture are taken at: the option's, else
// the file's, brought within the option's range with a warning.
double resolutionOf(const ReflectanceImage& image, const VerifyOptions& options, std::string& warning) {
    if (options.dpi > 0) return options.dpi;
    if (!(image.dpi > 0)) return 0;
    if (image.dpi >= kSmallestDpi && image.dpi <= kLargestDpi) return image.dpi;
    const double taken = std::clamp(image.dpi, kSmallestDpi, kLargestDpi);
    char text[160];
    std::snprintf(text, sizeof text, "the image's resolution, %.6g dpi, is outside %.0f to %.0f dpi: taken as %.0f dpi",
                  image.dpi, kSmallestDpi, kLargestDpi, taken);
    warning = text;
    return taken;
}

// The reading line is looked for at a scale where the symbol the finder saw
// is at most kReadingSymbolPixels long.
int readingReduction(const SymbolAxis& axis) {
    const Point along = axis.end - axis.start;
    return static_cast<int>(std::max(1.0, std::ceil(std::hypot(along.x, along.y) / kReadingSymbolPixels)));
}

// The scale the graded lines are sampled at: the image's own unless its
// samples times the aperture's points would exceed kApertureSamples, then
// the least reduction found that keeps within (the aperture and the module
// shrink with it; the grades are of the same symbol, seen coarser).
struct GradingScale {
    int factor = 1;
    double step = 1;  // the view's pixels a sample
};

GradingScale gradingScale(const ReflectanceImage& image, const std::vector<std::pair<Point, Point>>& ends,
                          double modulePixels, double apertureDiameter) {
    GradingScale scale;
    for (;;) {
        scale.step = sampleStep(modulePixels / scale.factor);
        const std::size_t points = Aperture(apertureDiameter / scale.factor).points();
        std::size_t samples = 0;
        for (auto [from, to] : ends) {
            if (!clipToImage(image, 0, from, to)) continue;
            const double inView = 1.0 / scale.factor;
            samples += profileSamples(from * inView, to * inView, scale.step);
        }
        if (samples <= kApertureSamples / points) return scale;
        scale.factor += std::max(1, scale.factor / 4);
    }
}

}  // namespace

int ParameterGrades::lowest() const {
    return std::min({decode, symbolContrast, minimumReflectance, minimumEdgeContrast, modulation, defects, decodability,
                     quietZones});
}

Verification verifyImage(const ReflectanceImage& image, const VerifyOptions& options) {
    Verification verification;
    std::string resolutionWarning;
    verification.dpi = resolutionOf(image, options, resolutionWarning);
    // The decoder's search first, where it reads the symbol; else, or where
    // no line through what it saw decodes, the search by edges, which needs
    // no decoder and so finds faulty symbols too.
    const SymbolSearch search = locateSymbol(image);
    verification.work.decoderPixels = search.decoderPixels;
    std::optional<SymbolAxis> axis = search.axis;
    std::unique_ptr<ReducedView> readingView;
    std::optional<Line> reading;
    if (axis) {
        readingView = std::make_unique<ReducedView>(image, readingReduction(*axis));
        reading = findReadingLine(*readingView, *axis);
    }
    if (!reading) {
        const PatternSearch pattern = findBarPattern(image);
        verification.work.patternSamples = pattern.samples;
        if (pattern.axis) {
            axis = pattern.axis;
            readingView = std::make_unique<ReducedView>(image, readingReduction(*axis));
            reading = findReadingLine(*readingView, *axis);
            if (!reading) reading = undecodedLine(*readingView, *axis);
        }
    }
    if (!axis) {
        verification.problem = "no Code 128 symbol found";
        return verification;
    }
    if (!reading) {
        verification.problem = "a Code 128 symbol was seen but no line through it decodes";
        return verification;
    }
    const Point direction = unitOf(reading->to - reading->from);
    const Point across{-direction.y, direction.x};
    verification.modulePixels = reading->decode.moduleSamples * reading->step;
    const double modulePixels = verification.modulePixels;
    double up = 0;
    double down = 0;
    measureBarReach(*readingView, *reading, across, modulePixels, up, down);
    verification.barHeightPixels = up + down;

    double apertureDiameter = 0.8 * modulePixels;
    if (verification.dpi > 0) {
        verification.apertureReference = apertureReferenceFor(modulePixels * kMmPerInch / verification.dpi);
        verification.apertureMm = verification.apertureReference * kMmPerInch / 1000;
        apertureDiameter = verification.apertureMm * verification.dpi / kMmPerInch;
    }
    verification.aperturePixels = apertureDiameter;
    const Point symbolStart = alongLine(*reading, reading->parameters.elements[reading->decode.firstBar].start);
    const Point symbolEnd = alongLine(*reading, reading->parameters.elements[reading->decode.lastBar].end);
    const Point margin = direction * (kSampledQuietZone * modulePixels);
    std::vector<std::pair<Point, Point>> ends;
    for (int i = 0; i < kScanLines; ++i) {
        const double height = 0.1 + 0.8 * i / (kScanLines - 1);
        const Point shift = across * (-down + height * verification.barHeightPixels);
        ends.emplace_back(symbolStart - margin + shift, symbolEnd + margin + shift);
    }
    const GradingScale scale = gradingScale(image, ends, modulePixels, apertureDiameter);
    const ReducedView view(image, scale.factor);
    const Aperture aperture(apertureDiameter / scale.factor);
    double growth = 0;
    int decodedLines = 0;
    for (const auto& [from, to] : ends) {
        Line line = sampleLine(view, aperture, from, to, scale.step);
        verification.work.apertureSamples += line.profile.size() * aperture.points();
        verification.lines.push_back(gradeLine(std::move(line), modulePixels, from + margin, to - margin));
        const ScanLine& graded = verification.lines.back();
        if (graded.decode.decoded) {
            growth += graded.decode.barGrowth;
            ++decodedLines;
        }
        if (graded.grade < verification.lines[verification.worstLine].grade) {
            verification.worstLine = verification.lines.size() - 1;
        }
        verification.grade += graded.grade;
    }
    extendQuietZones(view, aperture, scale.step, verification);
    verification.grade /= kScanLines;
    BarsArea bars{symbolStart, symbolEnd, across, down, up, modulePixels, reading->parameters.globalThreshold, {}};
    for (std::size_t i = reading->decode.firstBar; i <= reading->decode.lastBar; ++i) {
        const ProfileElement& space = reading->parameters.elements[i];
        if (space.bar) continue;
        const auto along = [&](double sample) {
            const Point at = alongLine(*reading, sample) - symbolStart;
            return at.x * direction.x + at.y * direction.y;
        };
        bars.spaces.emplace_back(along(space.start), along(space.end));
    }
    verification.printFaults = findPrintLineFaults(image, bars, verification.dpi);
    verification.barGrowthModules = decodedLines > 0 ? growth / decodedLines : reading->decode.barGrowth;
    writeGradeText(verification);
    verification.found = true;
    // The data as the reading line decodes it, else as the first graded
    // line that decodes does.
    ScanLine centre;
    centre.decode = reading->decode;
    for (const ScanLine& line : verification.lines) {
        if (!centre.decode.decoded && line.decode.decoded) centre.decode = line.decode;
    }
    // Characters read before a line failed are no data.
    if (!centre.decode.decoded) centre.decode.characters.clear();
    checkData(centre, options, verification);
    if (verification.dpi > 0) {
        const Point span = symbolEnd - symbolStart;
        measureSize(verification, std::hypot(span.x, span.y) / modulePixels);
    }
    // The sizes in mm and the aperture rest on it.
    if (!resolutionWarning.empty())
        verification.sizeFindings.insert(verification.sizeFindings.begin(), resolutionWarning);
    verification.causes = likelyCauses(verification);
    return verification;
}

}  // namespace kvra2
