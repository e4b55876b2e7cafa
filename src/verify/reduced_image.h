// An image at a coarser scale: each pixel the mean of a square block of the
// original's. Where sampling an image whole would cost too much (a decoder's
// search over a huge scan, an aperture hundreds of pixels wide), a reduced
// copy is sampled instead; points stay in the original's pixels.
#ifndef KVRA2_REDUCED_IMAGE_H
#define KVRA2_REDUCED_IMAGE_H

#include "verify/aperture_profile.h"

namespace kvra2 {

// Blocks of factor × factor pixels (fewer at the right and bottom edges);
// the resolution divided by factor.
ReflectanceImage reducedImage(const ReflectanceImage& image, int factor);

// An image seen through a whole reduction factor: the image itself at 1.
class ReducedView {
public:
    ReducedView(const ReflectanceImage& image, int factor);
    ReducedView(const ReducedView&) = delete;
    ReducedView& operator=(const ReducedView&) = delete;

    int factor() const { return factor_; }
    const ReflectanceImage& original() const { return original_; }
    // The pixels sampled, in which a point of the original lies at inView().
    const ReflectanceImage& pixels() const { return factor_ == 1 ? original_ : reduced_; }
    Point inView(Point original) const { return original * (1.0 / factor_); }
    float sample(Point original) const { return sampleReflectance(pixels(), inView(original)); }

private:
    const ReflectanceImage& original_;
    int factor_;
    ReflectanceImage reduced_;
};

}  // namespace kvra2

#endif
