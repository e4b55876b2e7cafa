// Scan reflectance profiles: the image sampled along a line through a
// circular synthetic aperture, each sample the mean reflectance the disc
// covers (bilinear between pixels).
#ifndef KVRA2_APERTURE_PROFILE_H
#define KVRA2_APERTURE_PROFILE_H

#include "verify/reflectance_image.h"

#include <vector>

namespace kvra2 {

struct Point {
    double x = 0;
    double y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }

// Bilinear reflectance; the nearest edge pixel outside the image.
float sampleReflectance(const ReflectanceImage& image, Point at);

class Aperture {
public:
    // Diameter in pixels; below a pixel it is one bilinear sample.
    explicit Aperture(double diameter);
    float sample(const ReflectanceImage& image, Point at) const;
    double diameter() const { return diameter_; }
    std::size_t points() const { return offsets_.size(); }

private:
    double diameter_;
    std::vector<Point> offsets_;
};

// Samples from `from` towards `to` every `step` pixels (the last within the
// line); profileSamples() says how many.
std::size_t profileSamples(Point from, Point to, double step);
std::vector<float> scanProfile(const ReflectanceImage& image, const Aperture& aperture, Point from, Point to,
                               double step);

// Shortens from→to to its part at least margin pixels inside the image;
// false when no part is.
bool clipToImage(const ReflectanceImage& image, double margin, Point& from, Point& to);

}  // namespace kvra2

#endif
