// The print goals for the formats read through a printer's eyes: at every
// resolution a label printer or screen has and the usual module widths,
// ZXing reads the whole corpus from the default PDF once pdftoppm has drawn
// it at that resolution, and from the default ZPL label's graphic field
// (at the resolutions label printers have); ZBar too wherever a module is
// at least two dots. PNG and PBM are held to the same in whole_dots_test.
#include "pdf_pages.h"
#include "scan_corpus.h"
#include "scratch_folder.h"
#include "tool_run.h"
#include "zpl_label.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

enum class Format { Pdf, Zpl };

struct PrintCase {
    Format format;
    int dpi;
    const char* moduleWidth;
};

std::vector<PrintCase> printCases() {
    std::vector<PrintCase> cases;
    for (Format format : {Format::Pdf, Format::Zpl}) {
        for (int dpi : {96, 150, 203, 300, 600}) {
            // ZPL is refused at resolutions no label printer has.
            if (format == Format::Zpl && dpi < 203) continue;
            for (const char* width : {"0.25", "0.33", "0.5"}) cases.push_back({format, dpi, width});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<PrintCase>& info) {
    std::string width = info.param.moduleWidth;
    width.replace(width.find('.'), 1, "_");
    return std::string(info.param.format == Format::Pdf ? "pdf_" : "zpl_") + std::to_string(info.param.dpi) + "dpi_" +
           width + "mm";
}

class PrintGoals : public ScratchFolderTest, public ::testing::WithParamInterface<PrintCase> {
protected:
    // What the printer prints: pdftoppm's page, or the label's field.
    std::optional<GreyImage> printed(const std::string& file) {
        if (GetParam().format == Format::Pdf) return renderPdfPage(file, GetParam().dpi);
        std::optional<ZplLabel> label = readZplLabel(fileContents(file));
        return label ? std::optional<GreyImage>(label->image) : std::nullopt;
    }
};

TEST_P(PrintGoals, ScannersReadTheWholeCorpus) {
    const PrintCase& c = GetParam();
    bool zbarToo = std::stod(c.moduleWidth) * c.dpi / 25.4 >= 2;
    std::string file = pathOf(c.format == Format::Pdf ? "c.pdf" : "c.zpl");
    for (const SymbolCase& symbol : scanCorpus()) {
        std::vector<std::string> args = {"-o", file, "--dpi", std::to_string(c.dpi), "--module-width", c.moduleWidth};
        // The graphic field, which the test reads back; native ZPL has its own test.
        if (c.format != Format::Pdf) args.insert(args.end(), {"--zpl", "hex"});
        appendData(args, symbol);
        ToolRun run = runTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::optional<GreyImage> page = printed(file);
        ASSERT_TRUE(page) << symbol.name;
        DecodedSymbol zxing = decodeWithZXing(*page);
        EXPECT_TRUE(zxing.found && zxing.bytes == symbol.decoded) << "ZXing, " << symbol.name;
        if (!zbarToo) continue;
        DecodedSymbol zbar = decodeWithZBar(*page);
        EXPECT_TRUE(zbar.found && zbar.bytes == symbol.decoded) << "ZBar, " << symbol.name;
    }
}

INSTANTIATE_TEST_SUITE_P(FormatByDpiByModuleWidth, PrintGoals, ::testing::ValuesIn(printCases()), caseName);

}  // namespace
