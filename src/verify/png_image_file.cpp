// PNG through libpng, with its limits on sides and metadata chunks set and
// the declared size checked against the compressed data that follows the
// header before any row is allocated; a truncated file fails. The
// resolution from pHYs.
#include "verify/reflectance_image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <png.h>

namespace kvra2 {

namespace {

// zlib's best: a 258-byte match in two bits.
constexpr std::uint64_t kDeflateMostBytesPerByte = 1032;
// Metadata chunks are never needed; these keep a compressed text chunk or
// a run of them from costing more than a small image.
constexpr png_alloc_size_t kLargestChunkBytes = png_alloc_size_t{8} << 20;
constexpr png_uint_32 kMostKeptChunks = 128;

struct PngRead {
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t at = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    char message[200] = "";
};

void readPngBytes(png_structp png, png_bytep out, std::size_t length) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (length > read->bytes->size() - read->at) png_error(png, "the file ends early");
    std::memcpy(out, read->bytes->data() + read->at, length);
    read->at += length;
}

[[noreturn]] void failPng(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->message, sizeof read->message, "%s", message);
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// What the declared pixels need in the file, deflated as well as deflate
// can: their bits without the filter bytes.
std::uint64_t leastIdatBytes(png_uint_32 width, png_uint_32 height, int bitDepth, int colourType) {
    const int samples = (colourType & PNG_COLOR_MASK_PALETTE) != 0 ? 1
                        : (colourType & PNG_COLOR_MASK_COLOR) != 0 ? 3
                                                                   : 1;
    const int alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ? 1 : 0;
    const std::uint64_t bits =
        std::uint64_t{width} * std::uint64_t{height} * static_cast<std::uint64_t>((samples + alpha) * bitDepth);
    return (bits + 8 * kDeflateMostBytesPerByte - 1) / (8 * kDeflateMostBytesPerByte);
}

// No C++ object with a destructor lives in this frame: longjmp may leave it.
// Running out of memory throws, with libpng's state released first.
bool decodePng(PngRead& read, ReflectanceImage& image, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, failPng, ignorePngWarning);
    if (png == nullptr) throw std::bad_alloc();
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::bad_alloc();
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, static_cast<png_uint_32>(kLargestImagePixels),
                        static_cast<png_uint_32>(kLargestImagePixels));
    png_set_chunk_malloc_max(png, kLargestChunkBytes);
    png_set_chunk_cache_max(png, kMostKeptChunks);
    png_set_read_fn(png, &read, readPngBytes);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (!checkImageSize(width, height, error) ||
        !checkImageDataHolds(width, height, leastIdatBytes(width, height, bitDepth, colourType),
                             read.bytes->size() - read.at, error)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // 8-bit grey or RGB, with alpha when the file has any.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t channels = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // An interlaced image needs all its rows at once; any other is read a
    // row at a time, so the 8-bit pixels of a large image are never held
    // beside its reflectances.
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    bool sized = false;
    try {
        sized = sizeReflectanceImage(image, width, height, error);
        if (sized) {
            read.pixels.resize(interlaced ? rowBytes * height : rowBytes);
            read.rows.resize(interlaced ? height : 1);
        }
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    if (!sized) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Alpha over white paper.
    const bool alpha = channels == 2 || channels == 4;
    auto convertRow = [&](const std::uint8_t* row, png_uint_32 y) {
        float* out = image.reflectance.data() + static_cast<std::size_t>(y) * width;
        for (png_uint_32 x = 0; x < width; ++x) {
            const std::uint8_t* pixel = row + x * channels;
            const float opacity = alpha ? static_cast<float>(pixel[channels - 1]) / 255.0F : 1.0F;
            out[x] = static_cast<float>(pixel[0]) / 255.0F * opacity + (1.0F - opacity);
        }
    };
    if (interlaced) {
        for (png_uint_32 y = 0; y < height; ++y) read.rows[y] = read.pixels.data() + y * rowBytes;
        png_read_image(png, read.rows.data());
        for (png_uint_32 y = 0; y < height; ++y) convertRow(read.rows[y], y);
    } else {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, read.pixels.data(), nullptr);
            convertRow(read.pixels.data(), y);
        }
    }
    png_read_end(png, nullptr);
    png_uint_32 xPerUnit = 0;
    png_uint_32 yPerUnit = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(png, info, &xPerUnit, &yPerUnit, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
        image.dpi = xPerUnit * 0.0254;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool loadPngImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    PngRead read;
    read.bytes = &bytes;
    if (decodePng(read, image, error)) return true;
    if (error.empty()) error = std::string("not a readable PNG: ") + read.message;
    return false;
}

}  // namespace kvra2
