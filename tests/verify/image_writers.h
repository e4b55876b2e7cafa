// Synthetic labels written as the files a scanner or camera makes, each
// carrying its resolution: PGM, JPEG (JFIF density), TIFF (its tags), PNG
// (pHYs), WebP.
#ifndef KVRA2_TEST_IMAGE_WRITERS_H
#define KVRA2_TEST_IMAGE_WRITERS_H

#include "synthetic_labels.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

void writePgm(const Reflectances& image, const std::string& path);
void writeJpeg(const Reflectances& image, int dpi, const std::string& path);
// Sequential, progressive in libjpeg's few scans, or progressive with every
// bit of every coefficient in a scan of its own (704 scans, each valid).
enum class JpegScans { Sequential, Progressive, EveryBitAlone };
// The same as the file's bytes.
std::vector<unsigned char> jpegBytes(const Reflectances& image, int dpi, JpegScans scans = JpegScans::Sequential);
// 8-bit grey, without a resolution.
std::vector<unsigned char> pngBytes(const Reflectances& image);
// 16-bit grey, or 8-bit indices into a palette of colours whose red is the
// reflectance (and whose green and blue are not).
enum class PngPixels { Grey16, RedPalette };
std::vector<unsigned char> pngBytes(const Reflectances& image, PngPixels pixels);
// A lossy or lossless WebP, red the reflectance and green and blue not.
std::vector<unsigned char> webpBytes(const Reflectances& image, bool lossless);
// Colour, the bars in red's complement so that only the red channel sees
// them as a 660 nm light would: red bars vanish, cyan ones are dark.
void writeColourTiff(const Reflectances& image, int dpi, bool redBars, const std::string& path);

// 8-bit grey, each row filled in by row(y, pixels); a pHYs chunk of that
// many pixels a metre unless 0. Rows are made one at a time, so an image
// far larger than memory would hold as floats can be written.
using PngRow = std::function<void(int y, unsigned char* pixels)>;
void writeGreyPng(int width, int height, const PngRow& row, std::uint32_t pixelsPerMetre, const std::string& path);

#endif
