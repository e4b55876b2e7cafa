// Synthetic labels written as the files a scanner or camera makes, each
// carrying its resolution: PGM, JPEG (JFIF density), TIFF (its tags).
#ifndef KVRA2_TEST_IMAGE_WRITERS_H
#define KVRA2_TEST_IMAGE_WRITERS_H

#include "synthetic_labels.h"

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
// Colour, the bars in red's complement so that only the red channel sees
// them as a 660 nm light would: red bars vanish, cyan ones are dark.
void writeColourTiff(const Reflectances& image, int dpi, bool redBars, const std::string& path);

#endif
