// TIFF through libtiff's RGBA reader (any photometric it knows), the first
// page only; the resolution from its tags.
#include "verify/reflectance_image.h"

#include <memory>

#include <tiffio.h>

namespace kvra2 {

namespace {

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

void quietTiffHandler(const char* /*module*/, const char* /*format*/, va_list /*arguments*/) {}

}  // namespace

bool loadTiffImage(const std::string& path, ReflectanceImage& image, std::string& error) {
    TIFFSetWarningHandler(quietTiffHandler);
    TIFFSetErrorHandler(quietTiffHandler);
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpen(path.c_str(), "r"));
    if (!tiff) {
        error = "not a readable TIFF";
        return false;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (!sizeReflectanceImage(image, width, height, error)) return false;
    std::vector<std::uint32_t> rgba(image.reflectance.size());
    if (TIFFReadRGBAImageOriented(tiff.get(), width, height, rgba.data(), ORIENTATION_TOPLEFT, 0) == 0) {
        error = "not a readable TIFF";
        return false;
    }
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
