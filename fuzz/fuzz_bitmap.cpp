#include "fuzz_bitmap.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kLargestSide = 48;
constexpr double kMetresPerInch = 0.0254;

std::uint32_t pixelFrom(FuzzInput& in, int kind) {
    switch (kind) {
    case 0: return (in.byte() & 1) ? 0xFF000000u : 0xFFFFFFFFu;
    case 1: {
        std::uint32_t grey = in.byte();
        return 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    case 2: return 0xFF000000u | (static_cast<std::uint32_t>(in.int32()) & 0xFFFFFFu);
    default: return static_cast<std::uint32_t>(in.int32());
    }
}

std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

struct Physical {
    bool present = false;
    std::uint32_t x = 0, y = 0;
    int unit = 0;
};

Physical physicalOf(const std::string& png) {
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        auto* chunk = reinterpret_cast<const unsigned char*>(png.data() + at);
        std::uint32_t length = bigEndian(chunk);
        if (std::memcmp(chunk + 4, "pHYs", 4) == 0 && length == 9 && at + 8 + 9 <= png.size())
            return {true, bigEndian(chunk + 8), bigEndian(chunk + 12), chunk[16]};
        at += 12 + std::size_t{length};
    }
    return {};
}

double pixelsPerMetre(float dpi) { return std::round(static_cast<double>(dpi) / kMetresPerInch); }

}  // namespace

bool resolutionRecordable(float dpi) { return dpi > 0 && pixelsPerMetre(dpi) <= 2147483647.0; }

FuzzBitmap bitmapFrom(FuzzInput& in) {
    FuzzBitmap made;
    const int kind = in.byte() % 4;
    made.width = 1 + in.byte() % kLargestSide;
    made.height = 1 + in.byte() % kLargestSide;
    const float dpiX = in.anyFloat();
    const float dpiY = (kind & 1) ? in.anyFloat() : dpiX;
    made.argb.resize(static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height));
    for (std::uint32_t& pixel : made.argb) pixel = pixelFrom(in, kind);

    made.bitmap = std::make_unique<Gdiplus::Bitmap>(made.width, made.height, PixelFormat32bppARGB);
    if (made.bitmap == nullptr || made.bitmap->GetLastStatus() != Gdiplus::Ok) return FuzzBitmap{};
    made.bitmap->SetResolution(dpiX, dpiY);
    Gdiplus::Rect all(0, 0, made.width, made.height);
    Gdiplus::BitmapData locked;
    if (made.bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &locked) != Gdiplus::Ok)
        return FuzzBitmap{};
    for (int y = 0; y < made.height; ++y)
        std::memcpy(static_cast<unsigned char*>(locked.Scan0) + static_cast<std::ptrdiff_t>(y) * locked.Stride,
                    &made.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(made.width)],
                    static_cast<std::size_t>(made.width) * 4);
    made.bitmap->UnlockBits(&locked);
    return made;
}

namespace {

// The size and pixels only.
std::string pixelFault(const std::string& png, FuzzBitmap& expected) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return std::string("libpng cannot read it: ") + image.message;
    if (image.width != static_cast<png_uint_32>(expected.width) ||
        image.height != static_cast<png_uint_32>(expected.height)) {
        png_image_free(&image);
        return "a PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels";
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian ARGB words
    std::vector<std::uint32_t> read(expected.argb.size());
    if (!png_image_finish_read(&image, nullptr, read.data(), 0, nullptr))
        return std::string("libpng cannot read its pixels: ") + image.message;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i] != expected.argb[i]) {
            char what[80];
            std::snprintf(what, sizeof what, "pixel %zu reads %08X, was %08X", i, read[i], expected.argb[i]);
            return what;
        }
    }
    return std::string();
}

}  // namespace

std::string pngFault(const std::string& png, FuzzBitmap& expected) {
    std::string fault = pixelFault(png, expected);
    if (!fault.empty()) return fault;
    const float dpiX = expected.bitmap->GetHorizontalResolution();
    const float dpiY = expected.bitmap->GetVerticalResolution();
    Physical physical = physicalOf(png);
    if (!physical.present || physical.unit != 1 || physical.x != pixelsPerMetre(dpiX) ||
        physical.y != pixelsPerMetre(dpiY)) {
        return "pHYs " + std::to_string(physical.x) + " x " + std::to_string(physical.y) + " per metre for " +
               std::to_string(dpiX) + " x " + std::to_string(dpiY) + " dpi";
    }
    return std::string();
}

std::string pngFaultWithoutResolution(const std::string& png, FuzzBitmap& expected) {
    std::string fault = pixelFault(png, expected);
    if (!fault.empty()) return fault;
    Physical physical = physicalOf(png);
    if (physical.present && (physical.x > 2147483647u || physical.y > 2147483647u))
        return "pHYs " + std::to_string(physical.x) + " x " + std::to_string(physical.y) +
               " per metre, beyond PNG's 2^31 - 1";
    return std::string();
}
