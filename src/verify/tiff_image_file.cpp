// TIFF through libtiff's RGBA reader (any photometric it knows), the first
// page only, from the file's bytes; the resolution from its tags. Every
// strip or tile must lie inside the file and hold as much as its
// compression can make of the declared pixels before anything is decoded;
// the first damaged strip fails the read.
#include "verify/reflectance_image.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <tiffio.h>

namespace kvra2 {

namespace {

struct TiffSource {
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::uint64_t at = 0;
    char message[200] = "";
};

tmsize_t readTiffBytes(thandle_t handle, void* out, tmsize_t size) {
    auto* source = static_cast<TiffSource*>(handle);
    const std::uint64_t length = source->bytes->size();
    const std::uint64_t wanted = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    const std::uint64_t count = source->at < length ? std::min(wanted, length - source->at) : 0;
    if (count > 0) std::memcpy(out, source->bytes->data() + source->at, count);
    source->at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t refuseTiffWrite(thandle_t /*handle*/, void* /*in*/, tmsize_t /*size*/) { return -1; }

// libtiff passes a move back as a wrapped offset; past the end, reads get
// nothing.
toff_t seekTiffBytes(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    const std::uint64_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? source->bytes->size() : 0;
    source->at = base + offset;
    return source->at;
}

int closeTiffBytes(thandle_t /*handle*/) { return 0; }

toff_t tiffBytesSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->bytes->size(); }

int noTiffMap(thandle_t /*handle*/, void** /*base*/, toff_t* /*size*/) { return 0; }

void noTiffUnmap(thandle_t /*handle*/, void* /*base*/, toff_t /*size*/) {}

int keepTiffError(TIFF* /*tiff*/, void* data, const char* /*module*/, const char* format, va_list arguments) {
    auto* source = static_cast<TiffSource*>(data);
    if (source->message[0] == '\0') std::vsnprintf(source->message, sizeof source->message, format, arguments);
    return 1;
}

int ignoreTiffWarning(TIFF* /*tiff*/, void* /*data*/, const char* /*module*/, const char* /*format*/,
                      va_list /*arguments*/) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct TiffOptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// The most decoded bytes one stored byte can make: exact for uncompressed
// data; PackBits, a run of 128 in 2 bytes; LZW, 4096 bytes from a 12-bit
// code; deflate, a 258-byte match in 2 bits; JPEG, an 8 x 8 block in a bit;
// and a generous ratio for the rest (a fax codec stores a blank row in a
// bit).
std::uint64_t mostBytesPerStoredByte(std::uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_LZW: return 2731;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: return 512;
    default: return 4096;
    }
}

std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
    return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b;
}

// What the strips or tiles decode to, whole; 0 where libtiff finds the
// size overflows.
std::uint64_t decodedBytes(TIFF* tiff, std::uint32_t height) {
    if (TIFFIsTiled(tiff) != 0) return saturatingProduct(TIFFTileSize64(tiff), TIFFNumberOfTiles(tiff));
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    return saturatingProduct(TIFFVStripSize64(tiff, height), planar == PLANARCONFIG_SEPARATE ? samples : 1U);
}

// The bytes of every strip or tile, each inside the file; false with the
// reason otherwise.
bool storedBytes(TIFF* tiff, std::uint64_t fileBytes, std::uint64_t& stored, std::string& error) {
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const std::uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    stored = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, i);
        const std::uint64_t length = TIFFGetStrileByteCount(tiff, i);
        if (length == 0 || offset > fileBytes || length > fileBytes - offset) {
            error = std::string(tiled ? "tile " : "strip ") + std::to_string(i) + " of " + std::to_string(count) +
                    " is missing or reaches past the end of the file";
            return false;
        }
        stored += length;
    }
    return true;
}

bool checkTiffData(TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint64_t fileBytes, std::string& error) {
    std::uint64_t stored = 0;
    if (!storedBytes(tiff, fileBytes, stored, error)) return false;
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const std::uint64_t decoded = decodedBytes(tiff, height);
    if (decoded == 0) {
        error = "the image's layout has no size libtiff can read";
        return false;
    }
    const std::uint64_t ratio = mostBytesPerStoredByte(compression);
    // Strips may share their bytes, but the file holds no more than itself.
    return checkImageDataHolds(width, height, decoded / ratio + (decoded % ratio != 0 ? 1 : 0),
                               std::min(stored, fileBytes), error);
}

}  // namespace

bool loadTiffImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    TiffSource source;
    source.bytes = &bytes;
    const std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) throw std::bad_alloc();
    // No buffer libtiff needs for an image under the pixel limit is larger
    // than the RGBA raster, four bytes a pixel.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(4 * kLargestImagePixels));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepTiffError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreTiffWarning, nullptr);
    const std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFClientOpenExt("image", "rm", &source, readTiffBytes, refuseTiffWrite, seekTiffBytes, closeTiffBytes,
                          tiffBytesSize, noTiffMap, noTiffUnmap, options.get()));
    const auto unreadable = [&] {
        error = std::string("not a readable TIFF") + (source.message[0] != '\0' ? ": " : "") + source.message;
        return false;
    };
    if (!tiff) return unreadable();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (!checkImageSize(width, height, error) || !checkTiffData(tiff.get(), width, height, bytes.size(), error)) {
        return false;
    }
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(width) * height);
    if (TIFFReadRGBAImageOriented(tiff.get(), width, height, rgba.data(), ORIENTATION_TOPLEFT, 1) == 0) {
        return unreadable();
    }
    if (!sizeReflectanceImage(image, width, height, error)) return false;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        const float alpha = static_cast<float>(TIFFGetA(rgba[i])) / 255.0F;
        image.reflectance[i] = static_cast<float>(TIFFGetR(rgba[i])) / 255.0F * alpha + (1.0F - alpha);
    }
    float resolution = 0;
    std::uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &resolution) != 0 && resolution > 0) {
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
        if (unit == RESUNIT_INCH) image.dpi = resolution;
        if (unit == RESUNIT_CENTIMETER) image.dpi = resolution * 2.54;
    }
    return true;
}

}  // namespace kvra2
