#include "image_writers.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

void writePgm(const Reflectances& image, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    std::fprintf(file, "P5\n# a label\n%d %d\n255\n", image.width, image.height);
    const std::vector<unsigned char> bytes = greyBytes(image);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

namespace {

// For each coefficient, its first scan leaves out the low 10 bits and each
// later one adds the next.
std::vector<jpeg_scan_info> everyBitAlone() {
    constexpr int kLowBits = 10;
    std::vector<jpeg_scan_info> scans;
    for (int coefficient = 0; coefficient < 64; ++coefficient) {
        for (int high = 0, low = kLowBits; low >= 0; high = low, --low) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.Ss = coefficient;
            scan.Se = coefficient;
            scan.Ah = high;
            scan.Al = low;
            scans.push_back(scan);
        }
    }
    return scans;
}

}  // namespace

std::vector<unsigned char> jpegBytes(const Reflectances& image, int dpi, JpegScans scans) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    if (scans == JpegScans::Progressive) jpeg_simple_progression(&info);
    const std::vector<jpeg_scan_info> script = everyBitAlone();
    if (scans == JpegScans::EveryBitAlone) {
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    info.density_unit = 1;
    info.X_density = static_cast<UINT16>(dpi);
    info.Y_density = static_cast<UINT16>(dpi);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> grey = greyBytes(image);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &grey[static_cast<std::size_t>(info.next_scanline) * image.width];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

void writeJpeg(const Reflectances& image, int dpi, const std::string& path) {
    const std::vector<unsigned char> bytes = jpegBytes(image, dpi);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

namespace {

std::vector<unsigned char> pngImageBytes(png_image& png, const void* pixels, const void* colourMap) {
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, colourMap)) {
        throw std::runtime_error(png.message);
    }
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, colourMap)) {
        throw std::runtime_error(png.message);
    }
    bytes.resize(size);
    return bytes;
}

// Each grey as red beside a green and blue that differ from it.
std::vector<unsigned char> redRgb(const Reflectances& image) {
    const std::vector<unsigned char> grey = greyBytes(image);
    std::vector<unsigned char> rgb;
    rgb.reserve(grey.size() * 3);
    for (unsigned char value : grey) rgb.insert(rgb.end(), {value, static_cast<unsigned char>(value / 2), 200});
    return rgb;
}

}  // namespace

std::vector<unsigned char> pngBytes(const Reflectances& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_GRAY;
    const std::vector<unsigned char> grey = greyBytes(image);
    return pngImageBytes(png, grey.data(), nullptr);
}

std::vector<unsigned char> pngBytes(const Reflectances& image, PngPixels pixels) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    const std::vector<unsigned char> grey = greyBytes(image);
    if (pixels == PngPixels::Grey16) {
        // Linear 16-bit samples are written as they are.
        png.format = PNG_FORMAT_LINEAR_Y;
        std::vector<png_uint_16> wide(grey.begin(), grey.end());
        for (png_uint_16& value : wide) value = static_cast<png_uint_16>(value * 257);
        return pngImageBytes(png, wide.data(), nullptr);
    }
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = 256;
    std::vector<unsigned char> colours;
    for (int value = 0; value < 256; ++value) {
        colours.insert(colours.end(), {static_cast<unsigned char>(value), static_cast<unsigned char>(value / 2), 200});
    }
    return pngImageBytes(png, grey.data(), colours.data());
}

std::vector<unsigned char> webpBytes(const Reflectances& image, bool lossless) {
    const std::vector<unsigned char> rgb = redRgb(image);
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        lossless ? WebPEncodeLosslessRGB(rgb.data(), image.width, image.height, image.width * 3, &encoded)
                 : WebPEncodeRGB(rgb.data(), image.width, image.height, image.width * 3, 90, &encoded);
    if (size == 0) throw std::runtime_error("cannot write a WebP");
    std::vector<unsigned char> bytes(encoded, encoded + size);
    WebPFree(encoded);
    return bytes;
}

void writeColourTiff(const Reflectances& image, int dpi, bool redBars, const std::string& path) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) throw std::runtime_error("cannot write " + path);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    const std::vector<unsigned char> grey = greyBytes(image);
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned char value = grey[static_cast<std::size_t>(y) * image.width + x];
            row[x * 3] = redBars ? 255 : value;  // red: what a 660 nm light sees
            row[x * 3 + 1] = value;
            row[x * 3 + 2] = value;
        }
        TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    TIFFClose(tiff);
}

void writeGreyPng(int width, int height, const PngRow& row, std::uint32_t pixelsPerMetre, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (pixelsPerMetre != 0) png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        row(y, pixels.data());
        png_write_row(png, pixels.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}
