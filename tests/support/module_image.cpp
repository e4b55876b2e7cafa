#include "module_image.h"

GreyImage imageFromModules(const std::string& modules, int pixelsPerModule, int height) {
    constexpr int kQuietModules = 10;
    GreyImage image;
    image.width = (static_cast<int>(modules.size()) + 2 * kQuietModules) * pixelsPerModule;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(image.width) * height, 255);
    for (size_t k = 0; k < modules.size(); ++k) {
        if (modules[k] != '1') continue;
        int x0 = (kQuietModules + static_cast<int>(k)) * pixelsPerModule;
        for (int y = 0; y < height; ++y)
            for (int x = x0; x < x0 + pixelsPerModule; ++x) image.pixels[static_cast<size_t>(y) * image.width + x] = 0;
    }
    return image;
}
