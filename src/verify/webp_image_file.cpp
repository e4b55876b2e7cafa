// WebP through libwebp, lossy or lossless, still images only. The declared
// size is checked from the headers before anything is allocated for the
// pixels; libwebp then decodes into the reflectances' own memory, four bytes
// a pixel, which are turned into reflectances in place. Data that is
// corrupt or ends early fails rather than being read in part.
#include "verify/reflectance_image.h"

#include <cstring>
#include <new>

#include <webp/decode.h>

namespace kvra2 {

namespace {

// A lossy macroblock (256 pixels) costs at least half a bit for its
// prediction modes. A lossless image has no such floor, since a prefix code
// of one symbol costs nothing: a file claiming more pixels a byte than a
// TIFF codec without a known bound is refused rather than costing the
// memory of the size it declares. libwebp packs a rendered label, white
// but for its bars, at some 4,000 pixels a byte.
constexpr std::uint64_t kMostLossyPixelsPerByte = std::uint64_t{256} * 16;
constexpr std::uint64_t kMostLosslessPixelsPerByte = std::uint64_t{4096} * 8;

const char* statusText(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA: return "the file ends early";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "a feature this reader lacks";
    case VP8_STATUS_BITSTREAM_ERROR: return "its data is corrupt";
    case VP8_STATUS_INVALID_PARAM: return "an invalid parameter";
    default: return "it cannot be decoded";
    }
}

bool refuse(VP8StatusCode status, std::string& error) {
    if (status == VP8_STATUS_OUT_OF_MEMORY) throw std::bad_alloc();
    error = std::string("not a readable WebP: ") + statusText(status);
    return false;
}

}  // namespace

bool loadWebpImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) return refuse(VP8_STATUS_INVALID_PARAM, error);
    const VP8StatusCode header = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
    if (header != VP8_STATUS_OK) return refuse(header, error);
    if (config.input.has_animation != 0) {
        error = "not a readable WebP: an animation, not a still image";
        return false;
    }
    const long width = config.input.width;
    const long height = config.input.height;
    // Format 2: lossless.
    const std::uint64_t pixelsPerByte = config.input.format == 2 ? kMostLosslessPixelsPerByte : kMostLossyPixelsPerByte;
    const std::uint64_t declared = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (!checkImageSize(width, height, error) ||
        !checkImageDataHolds(width, height, (declared + pixelsPerByte - 1) / pixelsPerByte, bytes.size(), error) ||
        !sizeReflectanceImage(image, width, height, error)) {
        return false;
    }
    // A float is as large as an RGBA pixel: each pixel's bytes are read
    // before its reflectance takes their place.
    static_assert(sizeof(float) == 4, "an RGBA pixel a reflectance");
    auto* pixels = reinterpret_cast<std::uint8_t*>(image.reflectance.data());
    const std::size_t count = image.reflectance.size();
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = static_cast<int>(width * 4);
    config.output.u.RGBA.size = count * 4;
    const VP8StatusCode decoded = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (decoded != VP8_STATUS_OK) return refuse(decoded, error);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t rgba[4];
        std::memcpy(rgba, pixels + 4 * i, 4);
        // Alpha over white paper; red as a 660 nm light sees it.
        const float opacity = static_cast<float>(rgba[3]) / 255.0F;
        image.reflectance[i] = static_cast<float>(rgba[0]) / 255.0F * opacity + (1.0F - opacity);
    }
    return true;
}

}  // namespace kvra2
