// ZPL labels: the whole-dot bitmap in a ^GFA field, read back pixel for
// pixel and by a scanner, at the resolutions label printers print at.
#include "image_files.h"
#include "scan_corpus.h"
#include "scratch_folder.h"
#include "tool_run.h"
#include "zpl_label.h"

#include <gtest/gtest.h>

namespace {

struct ZplCase {
    const char* dpi;
    const char* moduleWidth;
};

std::vector<ZplCase> zplCases() {
    std::vector<ZplCase> cases;
    for (const char* dpi : {"203", "300", "600"}) {
        for (const char* width : {"0.25", "0.33", "0.5"}) cases.push_back({dpi, width});
    }
    return cases;
}

void PrintTo(const ZplCase& c, std::ostream* os) { *os << c.dpi << " dpi, " << c.moduleWidth << " mm"; }

class ZplOutput : public ScratchFolderTest, public ::testing::WithParamInterface<ZplCase> {
protected:
    std::vector<std::string> argsFor(const SymbolCase& symbol, const std::string& file) {
        // The graphic field, pixel for pixel the bitmap.
        std::vector<std::string> args = {
            "-o", pathOf(file), "--dpi", GetParam().dpi, "--module-width", GetParam().moduleWidth, "--zpl", "hex"};
        appendData(args, symbol);
        return args;
    }
};

TEST_P(ZplOutput, GraphicFieldIsThePngPixelForPixel) {
    const SymbolCase& symbol = scanCorpus()[8];
    ASSERT_EQ(runTool(argsFor(symbol, "l.png")).exitCode, 0);
    ToolRun run = runTool(argsFor(symbol, "l.zpl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::optional<ZplLabel> label = readZplLabel(fileContents(pathOf("l.zpl")));
    ASSERT_TRUE(label);
    std::optional<PngFile> png = readPng(fileContents(pathOf("l.png")));
    ASSERT_TRUE(png);
    ASSERT_EQ(label->image.width, png->image.width);
    ASSERT_EQ(label->image.height, png->image.height);
    EXPECT_TRUE(label->image.pixels == png->image.pixels);
}

TEST_P(ZplOutput, ZXingReadsTheWholeCorpus) {
    for (const SymbolCase& symbol : scanCorpus()) {
        ToolRun run = runTool(argsFor(symbol, "c.zpl"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::optional<ZplLabel> label = readZplLabel(fileContents(pathOf("c.zpl")));
        ASSERT_TRUE(label) << symbol.name;
        DecodedSymbol zxing = decodeWithZXing(label->image);
        EXPECT_TRUE(zxing.found && zxing.bytes == symbol.decoded) << symbol.name;
    }
}

INSTANTIATE_TEST_SUITE_P(PrinterDpiByModuleWidth, ZplOutput, ::testing::ValuesIn(zplCases()));

class ZplRefused : public ScratchFolderTest {};

TEST_F(ZplRefused, ResolutionsNoPrinterHasAndExactMillimetres) {
    ToolRun run = runTool({"-o", pathOf("l.zpl"), "--dpi", "96"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "kvra2: a ZPL label is printed at the printer's resolution, and 96 dpi is none of 203, 300 or 600; "
              "give --dpi 203\n");
    run = runTool({"-o", pathOf("l.zpl"), "--exact"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "kvra2: a ZPL label is printed in whole dots, not in millimetres as given; leave --exact out\n");
    EXPECT_TRUE(entries().empty());
}

TEST_F(ZplRefused, LabelStartsAndEndsAsPrintersExpect) {
    ASSERT_EQ(runTool({"-o", pathOf("l.zpl"), "--dpi", "203", "--no-text", "--zpl", "hex"}).exitCode, 0);
    std::string zpl = fileContents(pathOf("l.zpl"));
    EXPECT_EQ(zpl.rfind("^XA\n^PW", 0), 0u) << zpl.substr(0, 40);
    EXPECT_NE(zpl.find("\n^LH0,0\n^FO0,0^GFA,"), std::string::npos);
    EXPECT_EQ(zpl.substr(zpl.size() - 8), "^FS\n^XZ\n");
}

}  // namespace
