#include "verify/print_line_faults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvra2 {

namespace {

// The work is bounded whatever the symbol's size: so many samples along the
// symbol and across it, and so many bars looked at across.
constexpr std::size_t kColumns = 8192;
constexpr std::size_t kRowsPerColumn = 32;
constexpr std::size_t kRows = 8192;
constexpr std::size_t kBarsAcross = 256;
// A fault is seen in nearly every bar or row it crosses, and lighter than
// the bars by this much of the swing from bars to spaces.
constexpr double kThrough = 0.9;
constexpr float kLighter = 0.2F;
// The resolutions thermal print heads are made in.
constexpr double kHeadDpis[] = {152, 203, 300, 406, 600};

Point unitOf(Point along) {
    const double length = std::hypot(along.x, along.y);
    return along * (1 / length);
}

float median(std::vector<float> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Samples of the bars on a grid: `count` lines a step apart, each crossed
// at `points` offsets; value(line, point).
struct Grid {
    std::size_t lines = 0;
    std::size_t points = 0;
    double step = 0;
    std::vector<float> values;
    float value(std::size_t line, std::size_t point) const { return values[line * points + point]; }
};

struct Run {
    std::size_t first = 0;
    std::size_t last = 0;  // inclusive
};

// The runs of consecutive indexes where test holds, each with a line on
// both sides where it does not.
template <typename Test>
std::vector<Run> enclosedRuns(std::size_t count, Test test) {
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < count) {
        if (!test(i)) {
            ++i;
            continue;
        }
        Run run{i, i};
        while (run.last + 1 < count && test(run.last + 1)) ++run.last;
        if (run.first > 0 && run.last + 1 < count) runs.push_back(run);
        i = run.last + 1;
    }
    return runs;
}

struct Levels {
    float bars = 0;
    float spaces = 1;
    float swing() const { return std::max(spaces - bars, 1e-3F); }
};

// The print head's resolution: the image's own where the line is about a
// dot of it wide (a render, a scan at the printer's resolution), else the
// head resolution at which the line is nearest one dot.
double headDpiOf(double dpi, double widthPixels) {
    double best = 0;
    double bestError = 0;
    for (double head : kHeadDpis) {
        const double dots = widthPixels * head / dpi;
        if (std::abs(head - dpi) <= 0.03 * head && dots >= 0.5 && dots <= 2.5) return head;
        const double error = std::abs(std::log(dots));
        if (best == 0 || error < bestError) {
            best = head;
            bestError = error;
        }
    }
    return best;
}

class FaultFinder {
public:
    FaultFinder(const ReflectanceImage& image, const BarsArea& bars, double dpi)
        : image_(image),
          bars_(bars),
          dpi_(dpi),
          direction_(unitOf(bars.end - bars.start)),
          length_(std::hypot(bars.end.x - bars.start.x, bars.end.y - bars.start.y)) {}

    std::vector<PrintLineFault> find() {
        const double height = bars_.up + bars_.down;
        if (!(length_ > 2) || !(height > 4) || !(bars_.modulePixels > 0)) return faults_;
        // Clear of the bars' ends, where the samples are partly the ground.
        low_ = -bars_.down + std::min(2.0, 0.05 * height);
        high_ = bars_.up - std::min(2.0, 0.05 * height);
        sampleColumns();
        levelsFromColumns();
        findAlongBars();
        findAcrossBars();
        return faults_;
    }

private:
    Point at(double along, double across) const { return bars_.start + direction_ * along + bars_.across * across; }

    // Columns along the bars, every half pixel along the symbol.
    void sampleColumns() {
        columns_.lines = std::min(kColumns, static_cast<std::size_t>(length_ / 0.5) + 1);
        columns_.step = length_ / static_cast<double>(columns_.lines - 1);
        columns_.points = std::min(kRowsPerColumn, static_cast<std::size_t>(high_ - low_) + 1);
        const double rowStep = (high_ - low_) / static_cast<double>(columns_.points - 1);
        columns_.values.resize(columns_.lines * columns_.points);
        means_.resize(columns_.lines);
        for (std::size_t c = 0; c < columns_.lines; ++c) {
            double sum = 0;
            for (std::size_t r = 0; r < columns_.points; ++r) {
                const float value = sampleReflectance(
                    image_, at(static_cast<double>(c) * columns_.step, low_ + static_cast<double>(r) * rowStep));
                columns_.values[c * columns_.points + r] = value;
                sum += value;
            }
            means_[c] = static_cast<float>(sum / static_cast<double>(columns_.points));
        }
    }

    bool dark(std::size_t column) const { return means_[column] < bars_.threshold; }

    // The bars' and spaces' reflectance, from the columns a pixel clear of
    // their edges; and the bars' middles, looked at across.
    void levelsFromColumns() {
        const std::size_t clear = static_cast<std::size_t>(std::ceil(1 / columns_.step));
        std::vector<float> barValues;
        std::vector<float> spaceValues;
        std::size_t i = 0;
        while (i < columns_.lines) {
            std::size_t last = i;
            while (last + 1 < columns_.lines && dark(last + 1) == dark(i)) ++last;
            for (std::size_t c = i + clear; c + clear <= last; ++c)
                (dark(i) ? barValues : spaceValues).push_back(means_[c]);
            if (dark(i)) barMiddles_.push_back((i + last) / 2);
            i = last + 1;
        }
        levels_.bars = barValues.empty() ? 0 : median(barValues);
        levels_.spaces = spaceValues.empty() ? 1 : median(spaceValues);
        if (barMiddles_.size() > kBarsAcross) {
            std::vector<std::size_t> spread;
            for (std::size_t k = 0; k < kBarsAcross; ++k)
                spread.push_back(barMiddles_[k * barMiddles_.size() / kBarsAcross]);
            barMiddles_ = spread;
        }
    }

    float lighterLevel() const { return levels_.bars + kLighter * levels_.swing(); }

    // A white line along the bars: a light gap narrower than any space can
    // be, white from the bars' one end to the other. A lighter one: columns
    // inside a bar lighter than the bars in nearly every row.
    void findAlongBars() {
        const std::size_t clear = static_cast<std::size_t>(std::ceil(1 / columns_.step));
        const auto rowsAbove = [&](std::size_t column, float level) {
            std::size_t count = 0;
            for (std::size_t r = 0; r < columns_.points; ++r) count += columns_.value(column, r) >= level ? 1 : 0;
            return static_cast<double>(count) >= kThrough * static_cast<double>(columns_.points);
        };
        for (const Run& run : enclosedRuns(columns_.lines, [&](std::size_t c) { return !dark(c); })) {
            if (!rowsAbove((run.first + run.last) / 2, bars_.threshold)) continue;
            const double middle = static_cast<double>(run.first + run.last) / 2 * columns_.step;
            if (std::any_of(bars_.spaces.begin(), bars_.spaces.end(),
                            [&](const auto& space) { return space.first <= middle && middle <= space.second; }))
                continue;
            // A space is a module wide less what the ink spreads: a dead
            // element of a head that prints a module in two dots or more is
            // narrower.
            addAlong(run, true, 0.6 * bars_.modulePixels);
        }
        // Inside the bars only, clear of their edges, with bar on both sides
        // of the lighter columns.
        std::vector<bool> inside(columns_.lines, false);
        for (std::size_t c = clear; c + clear < columns_.lines; ++c) {
            inside[c] = true;
            for (std::size_t k = c - clear; k <= c + clear; ++k) inside[c] = inside[c] && dark(k);
        }
        const float lighter = lighterLevel();
        for (const Run& run : enclosedRuns(columns_.lines, [&](std::size_t c) {
                 return inside[c] && means_[c] >= lighter && rowsAbove(c, lighter);
             })) {
            if (inside[run.first - 1] && inside[run.last + 1])
                addAlong(run, false, std::max(2.5, 0.5 * bars_.modulePixels));
        }
    }

    // The line's middle, width and peak over a run of samples a step apart
    // (the width the area above the bars' level over the peak's height, so
    // that a line a pixel wide measures a pixel however it is sampled).
    struct Shape {
        double middle = 0;
        double width = 0;
        float peak = 0;
    };
    Shape shapeOf(const std::vector<float>& values, Run run, double step) const {
        // The samples either side still hold part of the line.
        const std::size_t first = run.first > 0 ? run.first - 1 : run.first;
        const std::size_t last = std::min(run.last + 1, values.size() - 1);
        Shape shape;
        double area = 0;
        double moment = 0;
        for (std::size_t i = first; i <= last; ++i) {
            const double above = std::max(0.0F, values[i] - levels_.bars);
            area += above;
            moment += above * static_cast<double>(i);
            shape.peak = std::max(shape.peak, values[i]);
        }
        shape.middle = area > 0 ? moment / area * step : static_cast<double>(run.first + run.last) / 2 * step;
        const double height = shape.peak - levels_.bars;
        shape.width = height > 0 ? area * step / height : 0;
        return shape;
    }

    void addAlong(Run run, bool white, double widest) {
        const Shape shape = shapeOf(means_, run, columns_.step);
        if (shape.width > widest) return;
        add(white, true, at(shape.middle, -bars_.down), at(shape.middle, bars_.up), shape);
    }

    // Rows across the bars, every half pixel, through each bar's middle.
    void findAcrossBars() {
        if (barMiddles_.size() < 2) return;
        Grid rows;
        rows.lines = std::min(kRows, static_cast<std::size_t>((high_ - low_) / 0.5) + 1);
        rows.step = (high_ - low_) / static_cast<double>(rows.lines - 1);
        rows.points = barMiddles_.size();
        rows.values.resize(rows.lines * rows.points);
        std::vector<float> means(rows.lines);
        for (std::size_t r = 0; r < rows.lines; ++r) {
            double sum = 0;
            for (std::size_t b = 0; b < rows.points; ++b) {
                const float value = sampleReflectance(image_, at(static_cast<double>(barMiddles_[b]) * columns_.step,
                                                                 low_ + static_cast<double>(r) * rows.step));
                rows.values[r * rows.points + b] = value;
                sum += value;
            }
            means[r] = static_cast<float>(sum / static_cast<double>(rows.points));
        }
        const auto barsAbove = [&](std::size_t row, float level) {
            std::size_t count = 0;
            for (std::size_t b = 0; b < rows.points; ++b) count += rows.value(row, b) >= level ? 1 : 0;
            return static_cast<double>(count) >= kThrough * static_cast<double>(rows.points);
        };
        const double widest = std::max(3.0, bars_.modulePixels);
        const float lighter = lighterLevel();
        for (const Run& run : enclosedRuns(rows.lines, [&](std::size_t r) { return barsAbove(r, lighter); })) {
            // White where nearly every bar is above the threshold in a row,
            // or the bars are on the whole (a line at an angle to the
            // pixels is spread over rows): a scan line along it reads space.
            bool white = false;
            for (std::size_t r = run.first; r <= run.last; ++r) white = white || barsAbove(r, bars_.threshold);
            Shape shape = shapeOf(means, run, rows.step);
            if (shape.width > widest) continue;
            white = white || shape.peak >= bars_.threshold;
            shape.middle += low_;
            add(white, false, at(0, shape.middle), at(length_, shape.middle), shape);
        }
    }

    void add(bool white, bool alongBars, Point from, Point to, const Shape& shape) {
        PrintLineFault fault;
        fault.white = white;
        fault.alongBars = alongBars;
        fault.from = from;
        fault.to = to;
        fault.widthPixels = shape.width;
        const Point middle = (from + to) * 0.5;
        if (middle.x < 0 || middle.y < 0 || middle.x >= image_.width || middle.y >= image_.height) return;
        fault.fromTop = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
        fault.position = fault.fromTop ? middle.y : middle.x;
        fault.dot = static_cast<int>(std::floor(fault.position));
        if (dpi_ > 0) {
            fault.headDpi = headDpiOf(dpi_, shape.width);
            fault.element = static_cast<int>(std::floor(fault.position * fault.headDpi / dpi_));
        }
        fault.reflectance = shape.peak;
        fault.barReflectance = levels_.bars;
        faults_.push_back(fault);
    }

    const ReflectanceImage& image_;
    const BarsArea& bars_;
    double dpi_;
    Point direction_;
    double length_;
    double low_ = 0;
    double high_ = 0;
    Grid columns_;
    std::vector<float> means_;  // each column's
    Levels levels_;
    std::vector<std::size_t> barMiddles_;  // columns
    std::vector<PrintLineFault> faults_;
};

}  // namespace

std::vector<PrintLineFault> findPrintLineFaults(const ReflectanceImage& image, const BarsArea& bars, double dpi) {
    return FaultFinder(image, bars, dpi).find();
}

std::string printLineFaultText(const PrintLineFault& fault, double dpi) {
    char where[160];
    const char* edge = fault.fromTop ? "top" : "left";
    if (dpi > 0) {
        std::snprintf(where, sizeof where, "%d dots from the image's %s edge at %.0f dpi (%.2f mm), %.1f dots wide",
                      fault.dot, edge, dpi, fault.position * 25.4 / dpi, fault.widthPixels);
    } else {
        std::snprintf(where, sizeof where, "%d pixels from the image's %s edge, %.1f pixels wide", fault.dot, edge,
                      fault.widthPixels);
    }
    // A thermal head's elements each print one line along the label's
    // travel: across the bars when it is printed ladder (bars square to the
    // travel), along them when picket fence.
    char element[96] = "";
    if (fault.element >= 0) {
        std::snprintf(element, sizeof element, " (element %d at %.0f dpi)", fault.element, fault.headDpi);
    }
    const char* head = fault.alongBars ? "picket fence" : "ladder";
    const char* row = fault.alongBars ? "ladder" : "picket fence";
    char text[512];
    if (fault.white) {
        std::snprintf(text, sizeof text,
                      "a white line %s the bars through the whole symbol, %s: a dead print element%s if printed %s, "
                      "a dot row not printed if %s",
                      fault.alongBars ? "along" : "across", where, element, head, row);
    } else {
        std::snprintf(text, sizeof text,
                      "a line lighter than the rest %s the bars (%.0f %% instead of %.0f %%), %s: a weak print "
                      "element%s if printed %s, banding if %s",
                      fault.alongBars ? "along" : "across", double{fault.reflectance} * 100,
                      double{fault.barReflectance} * 100, where, element, head, row);
    }
    return text;
}

}  // namespace kvra2
