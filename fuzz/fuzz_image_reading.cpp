#include "fuzz_image_reading.h"

#include "fuzz_checks.h"

#include <cmath>

bool checkImageReading(ImageReader read, const std::uint8_t* data, std::size_t size, std::uint64_t mostPixelsPerByte,
                       kvra2::ReflectanceImage& image) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::string input(bytes.begin(), bytes.end());
    std::string error;
    if (!read(bytes, image, error)) {
        if (error.empty()) fuzzFailure("refused without a reason", input);
        return false;
    }
    if (!error.empty()) fuzzFailure("read, with the reason of a refusal: " + error, input);
    const std::uint64_t pixels = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
    if (image.width < 1 || image.height < 1 || pixels > kvra2::kLargestImagePixels) {
        fuzzFailure("an image of " + std::to_string(image.width) + " x " + std::to_string(image.height), input);
    }
    if (pixels > mostPixelsPerByte * size) {
        fuzzFailure(std::to_string(pixels) + " pixels from " + std::to_string(size) + " bytes", input);
    }
    if (image.reflectance.size() != pixels) fuzzFailure("pixels not the image's size", input);
    for (const float value : image.reflectance) {
        if (!(value >= 0 && value <= 1)) fuzzFailure("a reflectance of " + std::to_string(value), input);
    }
    if (!std::isfinite(image.dpi) || image.dpi < 0) fuzzFailure("a resolution of " + std::to_string(image.dpi), input);
    return true;
}
