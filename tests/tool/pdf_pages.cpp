#include "pdf_pages.h"

#include "scratch_folder.h"
#include "tool_run.h"

#include <cstdio>
#include <sstream>

namespace {

// A binary PGM (P5, maxval 255), as pdftoppm -gray writes it.
std::optional<GreyImage> readPgm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    if (magic != "P5" || width <= 0 || height <= 0 || maxval != 255 || in.get() == EOF) return std::nullopt;
    std::size_t start = static_cast<std::size_t>(in.tellg());
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bytes.size() != start + count) return std::nullopt;
    GreyImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    return image;
}

}  // namespace

std::optional<GreyImage> renderPdfPage(const std::string& pdfPath, int dpi) {
    std::string prefix = pdfPath + "-page";
    ToolRun run = runProgram({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-singlefile", pdfPath, prefix});
    if (run.exitCode != 0) return std::nullopt;
    std::optional<GreyImage> image = readPgm(fileContents(prefix + ".pgm"));
    std::remove((prefix + ".pgm").c_str());
    return image;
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
