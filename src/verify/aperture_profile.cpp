#include "verify/aperture_profile.h"

#include <algorithm>
#include <cmath>

namespace kvra2 {

float sampleReflectance(const ReflectanceImage& image, Point at) {
    const double x = std::clamp(at.x - 0.5, 0.0, image.width - 1.0);
    const double y = std::clamp(at.y - 0.5, 0.0, image.height - 1.0);
    const int x0 = static_cast<int>(x);
    const int y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, image.width - 1);
    const int y1 = std::min(y0 + 1, image.height - 1);
    const float fx = static_cast<float>(x - x0);
    const float fy = static_cast<float>(y - y0);
    const float top = image.at(x0, y0) * (1 - fx) + image.at(x1, y0) * fx;
    const float bottom = image.at(x0, y1) * (1 - fx) + image.at(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

Aperture::Aperture(double diameter) : diameter_(diameter) {
    if (diameter < 1) {
        offsets_.push_back({0, 0});
        return;
    }
    const double radius = diameter / 2;
    const double spacing = std::min(0.5, diameter / 6);
    const int steps = static_cast<int>(std::ceil(radius / spacing));
    for (int j = -steps; j <= steps; ++j) {
        for (int i = -steps; i <= steps; ++i) {
            const Point offset{i * spacing, j * spacing};
            if (offset.x * offset.x + offset.y * offset.y <= radius * radius) offsets_.push_back(offset);
        }
    }
}

float Aperture::sample(const ReflectanceImage& image, Point at) const {
    float sum = 0;
    for (const Point& offset : offsets_) sum += sampleReflectance(image, at + offset);
    return sum / static_cast<float>(offsets_.size());
}

std::size_t profileSamples(Point from, Point to, double step) {
    const Point along = to - from;
    const double length = std::hypot(along.x, along.y);
    if (length <= 0 || step <= 0) return 0;
    return static_cast<std::size_t>(length / step) + 1;
}

std::vector<float> scanProfile(const ReflectanceImage& image, const Aperture& aperture, Point from, Point to,
                               double step) {
    std::vector<float> profile;
    const std::size_t count = profileSamples(from, to, step);
    if (count == 0) return profile;
    profile.reserve(count);
    const Point along = to - from;
    const Point unit = along * (1 / std::hypot(along.x, along.y));
    for (std::size_t i = 0; i < count; ++i)
        profile.push_back(aperture.sample(image, from + unit * (static_cast<double>(i) * step)));
    return profile;
}

bool clipToImage(const ReflectanceImage& image, double margin, Point& from, Point& to) {
    // Liang-Barsky over the inset rectangle.
    double low = 0;
    double high = 1;
    const Point d = to - from;
    const double bounds[4][2] = {{-d.x, from.x - margin},
                                 {d.x, image.width - margin - from.x},
                                 {-d.y, from.y - margin},
                                 {d.y, image.height - margin - from.y}};
    for (const auto& bound : bounds) {
        const double p = bound[0];
        const double q = bound[1];
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double t = q / p;
        if (p < 0) {
            low = std::max(low, t);
        } else {
            high = std::min(high, t);
        }
    }
    if (low >= high) return false;
    const Point start = from + d * low;
    to = from + d * high;
    from = start;
    return true;
}

}  // namespace kvra2
