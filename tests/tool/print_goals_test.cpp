// The print goals for the formats drawn by others than the tool: at every
// resolution a label printer or screen has and the usual module widths,
// ZXing reads the whole corpus from the default PDF once pdftoppm has drawn
// it at that resolution, and ZBar wherever a module is at least two dots.
// (PNG, PBM and ZPL are held to the same in their own tests.)
#include "pdf_pages.h"
#include "scan_corpus.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PrintCase {
    int dpi;
    const char* moduleWidth;
};

std::vector<PrintCase> printCases() {
    std::vector<PrintCase> cases;
    for (int dpi : {96, 150, 203, 300, 600}) {
        for (const char* width : {"0.25", "0.33", "0.5"}) cases.push_back({dpi, width});
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<PrintCase>& info) {
    std::string width = info.param.moduleWidth;
    width.replace(width.find('.'), 1, "_");
    return std::to_string(info.param.dpi) + "dpi_" + width + "mm";
}

class PdfPrintGoals : public ScratchFolderTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PdfPrintGoals, ScannersReadTheWholeCorpus) {
    const PrintCase& c = GetParam();
    bool zbarToo = std::stod(c.moduleWidth) * c.dpi / 25.4 >= 2;
    for (const SymbolCase& symbol : scanCorpus()) {
        std::vector<std::string> args = {"-o", pathOf("c.pdf"), "--dpi", std::to_string(c.dpi), "--module-width",
                                         c.moduleWidth};
        appendData(args, symbol);
        ToolRun run = runTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::optional<GreyImage> page = renderPdfPage(pathOf("c.pdf"), c.dpi);
        ASSERT_TRUE(page) << symbol.name;
        DecodedSymbol zxing = decodeWithZXing(*page);
        EXPECT_TRUE(zxing.found && zxing.bytes == symbol.decoded) << "ZXing, " << symbol.name;
        if (!zbarToo) continue;
        DecodedSymbol zbar = decodeWithZBar(*page);
        EXPECT_TRUE(zbar.found && zbar.bytes == symbol.decoded) << "ZBar, " << symbol.name;
    }
}

INSTANTIATE_TEST_SUITE_P(DpiByModuleWidth, PdfPrintGoals, ::testing::ValuesIn(printCases()), caseName);

}  // namespace
