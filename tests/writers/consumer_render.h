// The programs that consume the writers' files, run on a file to give the
// PNG they make of it, and what the tests measure in that PNG.
#ifndef KVRA2_TEST_CONSUMER_RENDER_H
#define KVRA2_TEST_CONSUMER_RENDER_H

#include "module_image.h"

#include <optional>
#include <string>
#include <vector>

// zpl-renderer-js in node: the first label of the ZPL file on a page of
// widthMm x heightMm at dotsPerMm.
std::optional<GreyImage> renderZpl(const std::string& zplFile, double widthMm, double heightMm, int dotsPerMm);

enum class SvgRenderer { Rsvg, ImageMagick, Chromium };
const char* nameOf(SvgRenderer renderer);

// The SVG file at dpi (CSS pixels of 1/96 inch scaled by dpi / 96).
// widthPx and heightPx: the page's size at dpi, for Chromium's window.
std::optional<GreyImage> renderSvg(SvgRenderer renderer, const std::string& svgFile, double dpi, int widthPx,
                                   int heightPx);

// Dark (below middle grey) pixels per row.
std::vector<int> darkPixelsPerRow(const GreyImage& image);

// The runs of one row as module widths at dotsPerModule: '1' dark, '0'
// light, from the first dark pixel to the last.
std::string modulesOfRow(const GreyImage& image, int y, int dotsPerModule);

#endif
