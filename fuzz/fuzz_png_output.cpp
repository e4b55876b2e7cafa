// Any small bitmap (black and white, grey, colour or any ARGB, each at any
// resolution) through the tool's PNG writer, read back with libpng: the
// same size and every pixel as it was, the resolution in pHYs as whole
// pixels per metre; a resolution PNG cannot record writes nothing.
#include "fuzz_checks.h"
#include "fuzz_input.h"
#include "output/png_output.h"

#include <gdiplus.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Gdiplus::Bitmap;

constexpr int kLargestSide = 48;

// A pixel of the bitmap's kind from one or four bytes.
std::uint32_t pixelFrom(FuzzInput& in, int kind) {
    switch (kind) {
    case 0: return (in.byte() & 1) ? 0xFF000000u : 0xFFFFFFFFu;
    case 1: {
        std::uint32_t grey = in.byte();
        return 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    case 2: return 0xFF000000u | static_cast<std::uint32_t>(in.int32()) & 0xFFFFFFu;
    default: return static_cast<std::uint32_t>(in.int32());
    }
}

std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The pHYs chunk's x and y pixels per metre and its unit, or all 0.
struct Physical {
    std::uint32_t x = 0, y = 0;
    int unit = 0;
};
Physical physicalOf(const std::string& png) {
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        auto* chunk = reinterpret_cast<const unsigned char*>(png.data() + at);
        std::uint32_t length = bigEndian(chunk);
        if (std::memcmp(chunk + 4, "pHYs", 4) == 0 && length == 9 && at + 8 + 9 <= png.size())
            return {bigEndian(chunk + 8), bigEndian(chunk + 12), chunk[16]};
        at += 12 + std::size_t{length};
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Gdiplus::GdiplusStartupInput startup;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &startup, nullptr) == Gdiplus::Ok ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzInput in(data, size);
    const int kind = in.byte() % 4;
    const int width = 1 + in.byte() % kLargestSide;
    const int height = 1 + in.byte() % kLargestSide;
    const float dpiX = in.anyFloat();
    const float dpiY = (kind & 1) ? in.anyFloat() : dpiX;

    Bitmap bitmap(width, height, PixelFormat32bppARGB);
    bitmap.SetResolution(dpiX, dpiY);  // the platform keeps its own for one it refuses
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::uint32_t& pixel : pixels) pixel = pixelFrom(in, kind);
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData locked;
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &locked) != Gdiplus::Ok)
        fuzzFailure("a small bitmap cannot be locked", input);
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<unsigned char*>(locked.Scan0) + static_cast<std::ptrdiff_t>(y) * locked.Stride,
                    &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    static_cast<std::size_t>(width) * 4);
    bitmap.UnlockBits(&locked);

    char* written = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&written, &length);
    if (out == nullptr) std::abort();
    WriteError error;
    bool ok = writePng(bitmap, out, error);
    std::fclose(out);
    std::string png(written, length);
    std::free(written);

    const float resolutionX = bitmap.GetHorizontalResolution(), resolutionY = bitmap.GetVerticalResolution();
    const bool recordable = pngRecordsResolution(resolutionX) && pngRecordsResolution(resolutionY);
    if (!ok) {
        if (recordable) fuzzFailure("no PNG for a small bitmap: " + error.reason, input);
        if (!png.empty()) fuzzFailure("a refused bitmap left " + std::to_string(length) + " bytes", input);
        return 0;
    }
    if (!recordable) fuzzFailure("a PNG of a resolution it cannot record", input);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        fuzzFailure(std::string("libpng cannot read it: ") + image.message, input);
    if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height))
        fuzzFailure("a PNG of another size", input);
    image.format = PNG_FORMAT_BGRA;  // little-endian ARGB words
    std::vector<std::uint32_t> read(pixels.size());
    if (!png_image_finish_read(&image, nullptr, read.data(), 0, nullptr))
        fuzzFailure(std::string("libpng cannot read its pixels: ") + image.message, input);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (read[i] != pixels[i]) {
            char what[96];
            std::snprintf(what, sizeof what, "pixel %zu reads %08X, was %08X", i, read[i], pixels[i]);
            fuzzFailure(what, input);
        }
    }

    Physical physical = physicalOf(png);
    const double metresPerInch = 0.0254;
    if (physical.unit != 1 || physical.x != std::round(static_cast<double>(resolutionX) / metresPerInch) ||
        physical.y != std::round(static_cast<double>(resolutionY) / metresPerInch))
        fuzzFailure("pHYs " + std::to_string(physical.x) + " x " + std::to_string(physical.y) + " per metre for " +
                        std::to_string(resolutionX) + " x " + std::to_string(resolutionY) + " dpi",
                    input);
    return 0;
}
