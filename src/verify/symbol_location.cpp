#include "verify/symbol_location.h"

#include <ZXing/ReadBarcode.h>

#include <cmath>
#include <cstdint>

namespace kvra2 {

namespace {

Point pointOf(const ZXing::PointI& point) { return {point.x + 0.5, point.y + 0.5}; }

Point middle(Point a, Point b) { return (a + b) * 0.5; }

// Turns a point of a turned copy back into the image it was made from.
struct Turn {
    double cosine = 1;
    double sine = 0;
    Point from;  // the image's centre
    Point to;    // the copy's
    Point back(Point turned) const {
        const Point d = turned - to;
        return from + Point{d.x * cosine + d.y * sine, -d.x * sine + d.y * cosine};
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
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(reflectance, 0.0F), 1.0F) * 255));
}

std::optional<SymbolAxis> findIn(const std::vector<std::uint8_t>& luminance, int width, int height, const Turn& turn) {
    const ZXing::ImageView view(luminance.data(), width, height, ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    return axisOf(result, turn);
}

// A copy turned by degrees on a white ground, and how to turn back.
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
        for (int x = 0; x < width; ++x) {
            const Point source = turn.back({x + 0.5, y + 0.5});
            if (source.x < 0 || source.y < 0 || source.x >= image.width || source.y >= image.height) continue;
            luminance[static_cast<std::size_t>(y) * width + x] = luminanceOf(sampleReflectance(image, source));
        }
    }
    return luminance;
}

}  // namespace

std::optional<SymbolAxis> locateSymbol(const ReflectanceImage& image) {
    std::vector<std::uint8_t> luminance(image.reflectance.size());
    for (std::size_t i = 0; i < luminance.size(); ++i) luminance[i] = luminanceOf(image.reflectance[i]);
    std::optional<SymbolAxis> axis = findIn(luminance, image.width, image.height, Turn{});
    // The finder reads rows and columns, which cross every bar only within
    // some degrees of square: turned copies cover the angles between.
    for (double degrees : {45.0, 30.0, 60.0, 15.0, 75.0}) {
        if (axis) break;
        int width = 0;
        int height = 0;
        Turn turn;
        const std::vector<std::uint8_t> turned = turnedCopy(image, degrees, width, height, turn);
        axis = findIn(turned, width, height, turn);
    }
    return axis;
}

}  // namespace kvra2
