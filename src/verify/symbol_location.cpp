#include "verify/symbol_location.h"

#include "verify/reduced_image.h"
#include "verify/work_budget.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace kvra2 {

namespace {

Point pointOf(const ZXing::PointI& point) { return {point.x + 0.5, point.y + 0.5}; }

Point middle(Point a, Point b) { return (a + b) * 0.5; }

// Turns a point of a searched copy back into the image it was made from:
// the copy is turned about its centre and reduced by a whole factor.
struct Turn {
    double cosine = 1;
    double sine = 0;
    Point from;         // the reduced image's centre
    Point to;           // the copy's
    double factor = 1;  // the image's pixels a reduced one
    Point back(Point turned) const {
        const Point d = turned - to;
        return (from + Point{d.x * cosine + d.y * sine, -d.x * sine + d.y * cosine}) * factor;
    }
};

std::optional<SymbolAxis> axisOf(const ZXing::Result& result, const Turn& turn) {
    const ZXing::Position& position = result.position();
    const Point topLeft = turn.back(pointOf(position.topLeft()));
    const Point bottomLeft = turn.back(pointOf(position.bottomLeft()));
    const Point left = middle(topLeft, bottomLeft);
    const Point right = middle(turn.back(pointOf(position.topRight())), turn.back(pointOf(position.bottomRight())));
    const Point along = right - left;
    const double length = std::hypot(along.x, along.y);
    if (length < 8) return std::nullopt;
    SymbolAxis axis;
    axis.start = left;
    axis.end = right;
    axis.across = {-along.y / length, along.x / length};
    const Point rows = bottomLeft - topLeft;
    axis.spread = std::hypot(rows.x, rows.y);
    return axis;
}

std::uint8_t luminanceOf(float reflectance) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(reflectance, 0.0F, 1.0F) * 255));
}

std::optional<SymbolAxis> findIn(const std::vector<std::uint8_t>& luminance, int width, int height, const Turn& turn,
                                 SymbolSearch& search) {
    search.decoderPixels += luminance.size();
    const ZXing::ImageView view(luminance.data(), width, height, ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    return axisOf(result, turn);
}

struct Size {
    double width;
    double height;
};

bool fitsOneSearch(Size size) {
    return size.width <= kDecoderSide && size.height <= kDecoderSide &&
           size.width * size.height <= static_cast<double>(kDecoderPixels);
}

Size reducedSize(const ReflectanceImage& image, int factor) {
    return {std::ceil(image.width / static_cast<double>(factor)),
            std::ceil(image.height / static_cast<double>(factor))};
}

// A copy of an image of that size turned by degrees holds this many pixels.
Size turnedSize(Size size, double degrees) {
    const double angle = degrees * M_PI / 180;
    return {std::ceil(size.width * std::cos(angle) + size.height * std::sin(angle)) + 2,
            std::ceil(size.width * std::sin(angle) + size.height * std::cos(angle)) + 2};
}

// The least whole factor that brings the copies the searches make (turned
// by each of degrees, or not at all at 0) within what the decoder is handed.
int searchReduction(const ReflectanceImage& image, std::initializer_list<double> degrees) {
    const auto fits = [&](int factor) {
        const Size reduced = reducedSize(image, factor);
        return std::all_of(degrees.begin(), degrees.end(), [&](double angle) {
            return fitsOneSearch(angle > 0 ? turnedSize(reduced, angle) : reduced);
        });
    };
    // From below the least (the decoder's area over the image's, for the
    // largest copy's side) up, a few steps.
    const Size whole = reducedSize(image, 1);
    const double largestSide = whole.width + whole.height;
    int factor = static_cast<int>(std::max(1.0, std::floor(largestSide / (2 * kDecoderSide))));
    while (!fits(factor)) ++factor;
    return factor;
}

// A copy turned by degrees on a white ground, and how to turn back (to the
// image it is made from: the caller sets the factor).
std::vector<std::uint8_t> turnedCopy(const ReflectanceImage& image, double degrees, int& width, int& height,
                                     Turn& turn) {
    const double angle = degrees * M_PI / 180;
    turn.cosine = std::cos(angle);
    turn.sine = std::sin(angle);
    width = static_cast<int>(std::ceil(image.width * turn.cosine + image.height * turn.sine)) + 2;
    height = static_cast<int>(std::ceil(image.width * turn.sine + image.height * turn.cosine)) + 2;
    turn.from = {image.width / 2.0, image.height / 2.0};
    turn.to = {width / 2.0, height / 2.0};
    std::vector<std::uint8_t> luminance(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
    for (int y = 0; y < height; ++y) {
        // Only the part of the row that falls on the image (a turn between 0
        // and 90 degrees, both sines positive), a pixel wider each way than
        // the test below needs.
        const double dy = y + 0.5 - turn.to.y;
        const double low = std::max((-turn.from.x - dy * turn.sine) / turn.cosine,
                                    (turn.from.y + dy * turn.cosine - image.height) / turn.sine);
        const double high = std::min((image.width - turn.from.x - dy * turn.sine) / turn.cosine,
                                     (turn.from.y + dy * turn.cosine) / turn.sine);
        const double right = width;
        const int first = static_cast<int>(std::clamp(std::floor(low + turn.to.x) - 2, 0.0, right));
        const int last = static_cast<int>(std::clamp(std::ceil(high + turn.to.x) + 2, 0.0, right));
        for (int x = first; x < last; ++x) {
            const Point source = turn.back({x + 0.5, y + 0.5});
            if (source.x < 0 || source.y < 0 || source.x >= image.width || source.y >= image.height) continue;
            luminance[static_cast<std::size_t>(y) * width + x] = luminanceOf(sampleReflectance(image, source));
        }
    }
    return luminance;
}

}  // namespace

SymbolSearch locateSymbol(const ReflectanceImage& image) {
    SymbolSearch search;
    {
        const ReducedView view(image, searchReduction(image, {0.0}));
        const ReflectanceImage& pixels = view.pixels();
        std::vector<std::uint8_t> luminance(pixels.reflectance.size());
        for (std::size_t i = 0; i < luminance.size(); ++i) luminance[i] = luminanceOf(pixels.reflectance[i]);
        Turn asItLies;
        asItLies.factor = view.factor();
        search.axis = findIn(luminance, pixels.width, pixels.height, asItLies, search);
    }
    if (search.axis) return search;
    // The finder reads rows and columns, which cross every bar only within
    // some degrees of square: turned copies cover the angles between, all at
    // the scale of the largest.
    const std::initializer_list<double> turns = {45.0, 30.0, 60.0, 15.0, 75.0};
    const ReducedView view(image, searchReduction(image, turns));
    for (double degrees : turns) {
        int width = 0;
        int height = 0;
        Turn turn;
        const std::vector<std::uint8_t> turned = turnedCopy(view.pixels(), degrees, width, height, turn);
        turn.factor = view.factor();
        search.axis = findIn(turned, width, height, turn, search);
        if (search.axis) break;
    }
    return search;
}

}  // namespace kvra2
