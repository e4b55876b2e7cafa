#include "verify/reduced_image.h"

#include <algorithm>

namespace kvra2 {

ReflectanceImage reducedImage(const ReflectanceImage& image, int factor) {
    ReflectanceImage reduced;
    reduced.width = (image.width + factor - 1) / factor;
    reduced.height = (image.height + factor - 1) / factor;
    reduced.dpi = image.dpi / factor;
    reduced.reflectance.resize(static_cast<std::size_t>(reduced.width) * static_cast<std::size_t>(reduced.height));
    std::vector<float> sums(static_cast<std::size_t>(reduced.width));
    for (int row = 0; row < reduced.height; ++row) {
        std::fill(sums.begin(), sums.end(), 0.0F);
        const int top = row * factor;
        const int bottom = std::min(top + factor, image.height);
        for (int y = top; y < bottom; ++y) {
            const float* pixel =
                &image.reflectance[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)];
            for (int left = 0, column = 0; left < image.width; left += factor, ++column) {
                const int right = std::min(left + factor, image.width);
                float sum = 0;
                for (int x = left; x < right; ++x) sum += pixel[x];
                sums[static_cast<std::size_t>(column)] += sum;
            }
        }
        for (int column = 0; column < reduced.width; ++column) {
            const int left = column * factor;
            const int pixels = (std::min(left + factor, image.width) - left) * (bottom - top);
            reduced.reflectance[static_cast<std::size_t>(row) * static_cast<std::size_t>(reduced.width) +
                                static_cast<std::size_t>(column)] =
                sums[static_cast<std::size_t>(column)] / static_cast<float>(pixels);
        }
    }
    return reduced;
}

ReducedView::ReducedView(const ReflectanceImage& image, int factor) : original_(image), factor_(std::max(factor, 1)) {
    if (factor_ > 1) reduced_ = reducedImage(image, factor_);
}

}  // namespace kvra2
