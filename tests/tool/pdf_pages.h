// Reads the tool's PDF files back with poppler's tools: the page drawn by
// pdftoppm at a resolution, its size from pdfinfo, its fonts from pdffonts.
#ifndef KVRA2_TEST_PDF_PAGES_H
#define KVRA2_TEST_PDF_PAGES_H

#include "decoders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The first page as 8-bit grey at dpi (pdftoppm's default anti-aliasing).
std::optional<GreyImage> renderPdfPage(const std::string& pdfPath, int dpi);

// The first page in colour at dpi, every pixel 0xFFRRGGBB, row-major.
struct PdfColourPage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};
std::optional<PdfColourPage> renderPdfPageInColour(const std::string& pdfPath, int dpi);

struct PdfPageSize {
    double width = 0, height = 0;  // points
};
std::optional<PdfPageSize> pdfPageSize(const std::string& pdfPath);

struct PdfFont {
    std::string name;  // without the subset's tag: "DejaVuSans"
    bool embedded = false;
};
std::vector<PdfFont> pdfFonts(const std::string& pdfPath);

#endif
