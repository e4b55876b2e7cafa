#include "verify/symbol_location.h"

#include <ZXing/ReadBarcode.h>

#include <cmath>
#include <cstdint>

namespace kvra2 {

namespace {

Point pointOf(const ZXing::PointI& point) { return {point.x + 0.5, point.y + 0.5}; }

Point middle(Point a, Point b) { return (a + b) * 0.5; }

std::optional<SymbolAxis> axisOf(const ZXing::Result& result) {
    const ZXing::Position& position = result.position();
    const Point left = middle(pointOf(position.topLeft()), pointOf(position.bottomLeft()));
    const Point right = middle(pointOf(position.topRight()), pointOf(position.bottomRight()));
    const Point along = right - left;
    const double length = std::hypot(along.x, along.y);
    if (length < 8) return std::nullopt;
    SymbolAxis axis;
    axis.start = left;
    axis.end = right;
    axis.across = {-along.y / length, along.x / length};
    const Point rows = pointOf(position.bottomLeft()) - pointOf(position.topLeft());
    axis.spread = std::hypot(rows.x, rows.y);
    return axis;
}

}  // namespace

std::optional<SymbolAxis> locateSymbol(const ReflectanceImage& image) {
    std::vector<std::uint8_t> luminance(image.reflectance.size());
    for (std::size_t i = 0; i < luminance.size(); ++i) {
        luminance[i] =
            static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(image.reflectance[i], 0.0F), 1.0F) * 255));
    }
    const ZXing::ImageView view(luminance.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    return axisOf(result);
}

}  // namespace kvra2
