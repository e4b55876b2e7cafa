#include "pdf_pages.h"

#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// A binary PGM (P5) or PPM (P6) of maxval 255, as pdftoppm writes them:
// the size and where the samples start, 0 for a malformed file.
std::size_t samplesStart(const std::string& bytes, const char* magic, int samplesPerPixel, int& width, int& height) {
    std::istringstream in(bytes);
    std::string word;
    int maxval = 0;
    in >> word >> width >> height >> maxval;
    if (word != magic || width <= 0 || height <= 0 || maxval != 255 || in.get() == EOF) return 0;
    std::size_t start = static_cast<std::size_t>(in.tellg());
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * samplesPerPixel;
    return bytes.size() == start + count ? start : 0;
}

std::optional<GreyImage> readPgm(const std::string& bytes) {
    GreyImage image;
    std::size_t start = samplesStart(bytes, "P5", 1, image.width, image.height);
    if (start == 0) return std::nullopt;
    image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    return image;
}

std::optional<PdfColourPage> readPpm(const std::string& bytes) {
    PdfColourPage page;
    std::size_t start = samplesStart(bytes, "P6", 3, page.width, page.height);
    if (start == 0) return std::nullopt;
    for (std::size_t at = start; at + 2 < bytes.size(); at += 3) {
        auto sample = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
        page.argb.push_back(0xFF000000u | sample(at) << 16 | sample(at + 1) << 8 | sample(at + 2));
    }
    return page;
}

// pdftoppm's file of the first page, read and removed.
std::string drawnPage(const std::string& pdfPath, int dpi, bool grey) {
    std::string prefix = pdfPath + "-page";
    std::vector<std::string> argv = {"pdftoppm", "-r", std::to_string(dpi), "-singlefile", pdfPath, prefix};
    if (grey) argv.insert(argv.begin() + 1, "-gray");
    const ToolRun run = runProgram(argv);
    if (run.exitCode != 0) {
        ADD_FAILURE() << "pdftoppm failed (exit " << run.exitCode << "): " << run.err;
        return std::string();
    }
    std::string file = prefix + (grey ? ".pgm" : ".ppm");
    std::string bytes = fileContents(file);
    std::remove(file.c_str());
    return bytes;
}

}  // namespace

std::optional<GreyImage> renderPdfPage(const std::string& pdfPath, int dpi) {
    return readPgm(drawnPage(pdfPath, dpi, true));
}

std::optional<PdfColourPage> renderPdfPageInColour(const std::string& pdfPath, int dpi) {
    return readPpm(drawnPage(pdfPath, dpi, false));
}

std::optional<PdfPageSize> pdfPageSize(const std::string& pdfPath) {
    ToolRun run = runProgram({"pdfinfo", pdfPath});
    if (run.exitCode != 0) return std::nullopt;
    for (const std::string& line : linesOf(run.out)) {
        PdfPageSize size;
        if (std::sscanf(line.c_str(), "Page size: %lf x %lf pts", &size.width, &size.height) == 2) return size;
    }
    return std::nullopt;
}

std::vector<PdfFont> pdfFonts(const std::string& pdfPath) {
    ToolRun run = runProgram({"pdffonts", pdfPath});
    std::vector<PdfFont> fonts;
    std::vector<std::string> lines = linesOf(run.out);
    // Two heading lines; then name, type words, encoding, emb, sub, uni, id.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (fields.size() < 7) continue;
        PdfFont font;
        font.name = fields[0];
        std::size_t plus = font.name.find('+');
        if (plus == 6) font.name = font.name.substr(plus + 1);
        font.embedded = fields[fields.size() - 5] == "yes";
        fonts.push_back(font);
    }
    return fonts;
}
