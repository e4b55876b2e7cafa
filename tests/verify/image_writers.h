// Synthetic labels written as the files a scanner or camera makes, each
// carrying its resolution: PGM, JPEG (JFIF density), TIFF (its tags), PNG
// (pHYs).
#ifndef KVRA2_TEST_IMAGE_WRITERS_H
#define KVRA2_TEST_IMAGE_WRITERS_H

#include "synthetic_labels.h"

#include <cstdint>
#include <functional>
#include <string>

void writePgm(const Reflectances& image, const std::string& path);
void writeJpeg(const Reflectances& image, int dpi, const std::string& path);
// Colour, the bars in red's complement so that only the red channel sees
// them as a 660 nm light would: red bars vanish, cyan ones are dark.
void writeColourTiff(const Reflectances& image, int dpi, bool redBars, const std::string& path);

// 8-bit grey, each row filled in by row(y, pixels); a pHYs chunk of that
// many pixels a metre unless 0. Rows are made one at a time, so an image
// far larger than memory would hold as floats can be written.
using PngRow = std::function<void(int y, unsigned char* pixels)>;
void writeGreyPng(int width, int height, const PngRow& row, std::uint32_t pixelsPerMetre, const std::string& path);

#endif
