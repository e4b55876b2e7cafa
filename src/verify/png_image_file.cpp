// PNG through libpng's simplified reader; the resolution from pHYs, which
// that reader does not report, read from the chunk list directly.
#include "verify/reflectance_image.h"

#include <png.h>

namespace kvra2 {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

double pngDpi(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndian32(&bytes[at]);
        if (length > bytes.size() - at - 12) return 0;
        const std::uint8_t* type = &bytes[at + 4];
        if (std::equal(type, type + 4, "pHYs") && length == 9) {
            const std::uint8_t* data = &bytes[at + 8];
            const std::uint32_t pixelsPerMetre = bigEndian32(data);
            return data[8] == 1 ? pixelsPerMetre * 0.0254 : 0;
        }
        if (std::equal(type, type + 4, "IDAT")) return 0;
        at += 12 + length;
    }
    return 0;
}

}  // namespace

bool loadPngImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("not a readable PNG: ") + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    if (!sizeReflectanceImage(image, png.width, png.height, error)) {
        png_image_free(&png);
        return false;
    }
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&png, &white, rgb.data(), 0, nullptr)) {
        error = std::string("not a readable PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    for (std::size_t i = 0; i < image.reflectance.size(); ++i) image.reflectance[i] = rgb[i * 3] / 255.0F;
    image.dpi = pngDpi(bytes);
    return true;
}

}  // namespace kvra2
