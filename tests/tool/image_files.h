// Reads the tool's image files back: PNG through libpng, PBM by its header
// and bits, SVG by its rectangles (drawn into an image for the decoders)
// once an XML parser has taken it.
#ifndef KVRA2_TEST_IMAGE_FILES_H
#define KVRA2_TEST_IMAGE_FILES_H

#include "decoders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PngFile {
    GreyImage image;
    bool hasResolution = false;
    double dpiX = 0;
    double dpiY = 0;
};

std::optional<PngFile> readPng(const std::string& bytes);

// Every pixel as 0xAARRGGBB, whatever the stored layout, and the layout.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    int bitDepth = 0;
    int colourType = 0;  // PNG_COLOR_TYPE_…
};

std::optional<PngPixels> readPngPixels(const std::string& bytes);
std::optional<GreyImage> readPbm(const std::string& bytes);

struct SvgRect {
    double x, y, width, height;
};

struct SvgSymbol {
    double width = 0, height = 0;  // mm, from the viewBox
    std::string widthAttribute, heightAttribute;
    std::vector<SvgRect> bars;  // the black rectangles
    std::optional<std::string> text;
    std::string textAttributes;
};

// Whether an XML parser (libxml2's xmllint) takes the document without a word.
bool isWellFormedXml(const std::string& document);

// Nothing when the document is not well-formed XML or has no viewBox.
std::optional<SvgSymbol> readSvg(const std::string& document);

// The bars drawn black on white at pixelsPerMm, for the decoders.
GreyImage rasterise(const SvgSymbol& svg, double pixelsPerMm);

// The image turned clockwise by degrees (0, 90, 180 or 270).
GreyImage turned(const GreyImage& image, int degrees);

// Widths of the dark runs along one row (dark: below middle grey).
std::vector<int> darkRunsOfRow(const GreyImage& image, int y);

#endif
