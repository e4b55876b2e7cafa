// An image as a verifier's light sees it: one reflectance (0 dark to 1
// white) a pixel, the red channel of a colour image standing in for 660 nm
// light; with the resolution when the file carries one.
#ifndef KVRA2_REFLECTANCE_IMAGE_H
#define KVRA2_REFLECTANCE_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvra2 {

struct ReflectanceImage {
    int width = 0;
    int height = 0;
    std::vector<float> reflectance;  // row-major
    double dpi = 0;                  // 0: unknown

    float at(int x, int y) const { return reflectance[static_cast<std::size_t>(y) * width + x]; }
};

// Images larger than this are refused rather than allocated.
constexpr std::size_t kLargestImagePixels = std::size_t{1} << 28;
// Files larger than this are refused before they are read: an 8-bit grey
// image at the pixel limit, stored uncompressed.
constexpr std::size_t kLargestImageFileBytes = std::size_t{1} << 28;

// Reads PNG, PBM (P1, P4), PGM/PPM (P2, P5, P3, P6), JPEG, TIFF or WebP, told
// apart by their first bytes. False with a reason in error otherwise: a
// damaged or truncated file is never read in part.
bool loadReflectanceImage(const std::string& path, ReflectanceImage& image, std::string& error);
// The same over a whole file's bytes.
bool decodeReflectanceImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error);
// The bytes of a regular file no larger than kLargestImageFileBytes; a
// folder, device or FIFO is refused without being read.
bool readImageFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// The loaders behind it, each over a whole file's bytes. Each checks the
// size the file declares, with checkImageSize and checkImageDataHolds,
// before it allocates or decodes anything for the pixels.
bool loadPngImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error);
bool loadNetpbmImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error);
bool loadJpegImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error);
bool loadTiffImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error);
bool loadWebpImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error);

// Refuses an empty size or one over kLargestImagePixels.
bool checkImageSize(long width, long height, std::string& error);
// Refuses a declared size whose pixels need more bytes, however well
// compressed, than the file holds for them: a few bytes cannot cost the
// memory of a large image.
bool checkImageDataHolds(long width, long height, std::uint64_t leastBytes, std::uint64_t heldBytes,
                         std::string& error);
// Sets width and height and sizes the pixels, refusing empty or huge images.
bool sizeReflectanceImage(ReflectanceImage& image, long width, long height, std::string& error);

}  // namespace kvra2

#endif
