#include "synthetic_labels.h"

#include <kvra2/api.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

Reflectances renderLabel(const LabelSpec& spec) {
    kvra2_request* request = nullptr;
    kvra2_request_create(&request);
    kvra2_request_set_gs1(request, spec.gs1 ? 1 : 0);
    kvra2_request_set_data(request, spec.data.data(), spec.data.size());
    kvra2_request_set_dpi(request, spec.dpi);
    kvra2_request_set_module_width(request, spec.moduleMm);
    kvra2_request_set_bar_height(request, spec.barHeightMm);
    kvra2_request_set_text(request, spec.text ? 1 : 0);
    kvra2_request_set_quiet_zone(request, spec.quietZoneModules);
    if (spec.barWidthReductionDots != 0) {
        kvra2_request_set_bar_width_reduction(request, spec.barWidthReductionDots, KVRA2_UNIT_DOTS);
    }
    kvra2_symbol* symbol = nullptr;
    const int status = kvra2_symbol_create(request, &symbol, nullptr);
    kvra2_request_destroy(request);
    if (status != KVRA2_OK) throw std::runtime_error(kvra2_status_text(status));
    kvra2_description description{};
    kvra2_symbol_describe(symbol, &description);
    std::vector<unsigned char> grey(static_cast<std::size_t>(description.width_px) * description.height_px);
    kvra2_symbol_pixels(symbol, KVRA2_PIXELS_GREY8, grey.data(), static_cast<std::size_t>(description.width_px),
                        grey.size(), nullptr);
    kvra2_symbol_destroy(symbol);
    Reflectances image;
    image.width = description.width_px;
    image.height = description.height_px;
    for (unsigned char value : grey) image.values.push_back(value / 255.0F);
    return image;
}

Reflectances withReflectances(const Reflectances& image, float bars, float ground) {
    Reflectances changed = image;
    for (float& value : changed.values) value = bars + (ground - bars) * value;
    return changed;
}

Reflectances blurred(const Reflectances& image, double sigma) {
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel;
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel.push_back(static_cast<float>(std::exp(-i * i / (2 * sigma * sigma))));
        sum += kernel.back();
    }
    for (float& weight : kernel) weight /= sum;
    Reflectances across = image;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float value = 0;
            for (int i = -radius; i <= radius; ++i)
                value += kernel[i + radius] * image.at(std::clamp(x + i, 0, image.width - 1), y);
            across.at(x, y) = value;
        }
    }
    Reflectances result = across;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float value = 0;
            for (int i = -radius; i <= radius; ++i)
                value += kernel[i + radius] * across.at(x, std::clamp(y + i, 0, image.height - 1));
            result.at(x, y) = value;
        }
    }
    return result;
}

Reflectances withPatch(const Reflectances& image, int x, int y, int width, int height, float reflectance) {
    Reflectances changed = image;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) changed.at(column, row) = reflectance;
    }
    return changed;
}

Reflectances croppedLeft(const Reflectances& image, int left) {
    Reflectances cropped;
    cropped.width = image.width - left;
    cropped.height = image.height;
    for (int y = 0; y < image.height; ++y) {
        for (int x = left; x < image.width; ++x) cropped.values.push_back(image.at(x, y));
    }
    return cropped;
}

namespace {

float bilinear(const Reflectances& image, double x, double y) {
    if (x < 0 || y < 0 || x > image.width - 1 || y > image.height - 1) return 1;
    const int x0 = static_cast<int>(x);
    const int y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, image.width - 1);
    const int y1 = std::min(y0 + 1, image.height - 1);
    const auto fx = static_cast<float>(x - x0);
    const auto fy = static_cast<float>(y - y0);
    return (image.at(x0, y0) * (1 - fx) + image.at(x1, y0) * fx) * (1 - fy) +
           (image.at(x0, y1) * (1 - fx) + image.at(x1, y1) * fx) * fy;
}

}  // namespace

Reflectances rotated(const Reflectances& image, double degrees) {
    const double angle = degrees * M_PI / 180;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    Reflectances turned;
    turned.width = static_cast<int>(std::ceil(std::abs(image.width * c) + std::abs(image.height * s))) + 2;
    turned.height = static_cast<int>(std::ceil(std::abs(image.width * s) + std::abs(image.height * c))) + 2;
    turned.values.assign(static_cast<std::size_t>(turned.width) * turned.height, 1);
    const double cx = (image.width - 1) / 2.0;
    const double cy = (image.height - 1) / 2.0;
    const double tx = (turned.width - 1) / 2.0;
    const double ty = (turned.height - 1) / 2.0;
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            const double dx = x - tx;
            const double dy = y - ty;
            turned.at(x, y) = bilinear(image, cx + dx * c + dy * s, cy - dx * s + dy * c);
        }
    }
    return turned;
}

Reflectances photographed(const Reflectances& image, double keystone, float farLight) {
    Reflectances photo;
    photo.width = image.width;
    photo.height = image.height;
    photo.values.assign(image.values.size(), 1);
    const double cy = (image.height - 1) / 2.0;
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x) {
            const double u = static_cast<double>(x) / (photo.width - 1);
            // The right side is farther: shorter, and its columns closer.
            const double scale = 1 - keystone * u;
            const double sourceX = (image.width - 1) * (u * (1 - keystone / 2) / (1 - keystone * u / 2));
            const double sourceY = cy + (y - cy) / scale;
            const float light = 1 - (1 - farLight) * static_cast<float>(u);
            photo.at(x, y) = bilinear(image, sourceX, sourceY) * light;
        }
    }
    return photo;
}

std::vector<unsigned char> greyBytes(const Reflectances& image) {
    std::vector<unsigned char> bytes;
    bytes.reserve(image.values.size());
    for (float value : image.values) {
        bytes.push_back(static_cast<unsigned char>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255)));
    }
    return bytes;
}

BarsBox barsBox(const Reflectances& image) {
    BarsBox box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) >= 0.5F) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}
