// PDF sheets: a batch as one multi-page A4 file, rasterised by pdftoppm at
// 300 dpi as an office printer would print it, each label of the grid
// read by ZXing in its cell.
#include "decoders.h"
#include "image_files.h"
#include "pdf_pages.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

class PdfSheets : public ScratchFolderTest {};

GreyImage crop(const GreyImage& page, int x0, int y0, int width, int height) {
    GreyImage cell;
    cell.width = width;
    cell.height = height;
    cell.pixels.assign(static_cast<std::size_t>(width) * height, 255);
    for (int y = 0; y < height && y0 + y < page.height; ++y) {
        for (int x = 0; x < width && x0 + x < page.width; ++x) {
            cell.pixels[static_cast<std::size_t>(y) * width + x] =
                page.pixels[static_cast<std::size_t>(y0 + y) * page.width + x0 + x];
        }
    }
    return cell;
}

TEST_F(PdfSheets, BatchIsOneMultiPageA4FileThatScansLabelByLabel) {
    const int labels = 30;
    {
        std::FILE* lines = std::fopen(pathOf("lines.txt").c_str(), "w");
        ASSERT_NE(lines, nullptr);
        for (int i = 1; i <= labels; ++i) std::fprintf(lines, "LOT-%d\n", i);
        std::fclose(lines);
    }
    const std::vector<std::string> geometry = {"--module-width", "0.25", "--bar-height", "10", "--margin-y", "1"};
    std::vector<std::string> args = {"--batch", pathOf("lines.txt"), "--sheet", "a4", "--sheet-grid",
                                     "3x8",     "--sheet-margin",    "5",       "-o", pathOf("sheet.pdf")};
    args.insert(args.end(), geometry.begin(), geometry.end());
    ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fileExists(pathOf("sheet-0001.pdf")));
    std::vector<std::string> one = {"-o", pathOf("one.pdf"), "LOT-1"};
    one.insert(one.end(), geometry.begin(), geometry.end());
    ASSERT_EQ(runTool(one).exitCode, 0);
    std::optional<PdfPageSize> label = pdfPageSize(pathOf("one.pdf"));
    std::optional<PdfPageSize> paper = pdfPageSize(pathOf("sheet.pdf"));
    ASSERT_TRUE(label && paper);
    EXPECT_NEAR(paper->width, 595.276, 0.01);
    EXPECT_NEAR(paper->height, 841.89, 0.01);
    ASSERT_EQ(runProgram({"pdftoppm", "-r", "300", "-gray", "-png", pathOf("sheet.pdf"), pathOf("page")}).exitCode, 0);
    const double pixelsPerPoint = 300.0 / 72;
    const int width = static_cast<int>(std::floor(label->width * pixelsPerPoint));
    const int height = static_cast<int>(std::floor(label->height * pixelsPerPoint));
    const int margin = static_cast<int>(std::lround(5 * 300 / 25.4));
    for (int page = 0; page < 2; ++page) {
        std::optional<PngFile> png = readPng(fileContents(pathOf("page-" + std::to_string(page + 1) + ".png")));
        ASSERT_TRUE(png) << "page " << page + 1;
        for (int cell = 0; cell < 24 && page * 24 + cell < labels; ++cell) {
            const int x = margin + (cell % 3) * width;
            const int y = margin + (cell / 3) * height;
            DecodedSymbol decoded = decodeWithZXing(crop(png->image, x, y, width, height));
            EXPECT_TRUE(decoded.found && decoded.bytes == "LOT-" + std::to_string(page * 24 + cell + 1))
                << "page " << page + 1 << ", cell " << cell;
        }
    }
    EXPECT_FALSE(fileExists(pathOf("page-3.png")));
}

TEST_F(PdfSheets, WarnsOfAResolutionOfficePrintersDoNotPrintAt) {
    ToolRun run = runTool({"-o", pathOf("s.pdf"), "--sheet", "letter", "--dpi", "203", "Lot 42"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("office printers print at 300, 600 or 1200 dpi"), std::string::npos) << run.err;
    run = runTool({"-o", pathOf("s.pdf"), "--sheet", "letter", "--dpi", "600", "Lot 42"});
    EXPECT_EQ(run.err, "");
    std::optional<PdfPageSize> paper = pdfPageSize(pathOf("s.pdf"));
    ASSERT_TRUE(paper);
    EXPECT_NEAR(paper->width, 612, 0.01);
    EXPECT_NEAR(paper->height, 792, 0.01);
}

TEST_F(PdfSheets, ALabelLargerThanThePaperIsAnError) {
    ToolRun run = runTool({"-o", pathOf("s.pdf"), "--sheet", "a4", "--module-width", "5", "Lot 42"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("does not fit a sheet"), std::string::npos) << run.err;
    EXPECT_FALSE(fileExists(pathOf("s.pdf")));
}

}  // namespace
