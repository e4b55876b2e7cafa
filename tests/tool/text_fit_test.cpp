// The text line fits the bitmap: without --text-size the size shrinks just
// enough that no glyph pixel lies right of the bitmap (one step larger
// would), down to 6 pt, below which no line is drawn; a given size is kept
// and a cut line warned about. Narrow modules are where lines run over.
#include "bitmap_pixels.h"
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include "label/label_request.h"
#include "label/print_geometry.h"
#include "label/text_fit.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kvra2;

namespace {

// Digits go two to a symbol character, so their line is the widest for
// the symbol's width; wide letters and a mix of both, as on real labels.
const char* const kLabelTexts[] = {
    "00123456789012345675", "123456789012345678901234567890", "4006381333931 LOT 22B7",
    "WAREHOUSE MW-17 ÄÖÜ",  "Übergrößenträger 1234567890",
};

struct Narrow {
    float moduleWidth;
    float dpi;
    bool exact;
};

const Narrow kNarrow[] = {
    {0.25f, 203, false}, {0.25f, 300, false}, {0.33f, 203, false}, {0.33f, 300, false},
    {0.33f, 600, false}, {0.25f, 300, true},  {0.30f, 600, true},  {0.33f, 203, true},
};

LabelRequest optionsFor(const Narrow& n) {
    LabelRequest options;
    options.moduleWidth = n.moduleWidth;
    options.dpi = n.dpi;
    if (n.exact) options.layout = LayoutMode::Exact;
    // The right edge is what a line from the first bar runs over.
    options.textAlign = TextAlign::Left;
    return options;
}

// The symbol as the tool describes it, before the line is fitted.
std::optional<SymbolDescription> describedByTheTool(const LabelRequest& options, const std::string& latin1) {
    SymbolRequest request = symbolRequestOf(options);
    Diagnostics notes;
    std::string error;
    if (!settlePrintGeometry(options, request, notes, error) || !setRequestData(request, latin1)) return std::nullopt;
    SymbolDescription symbol = describeSymbol(request);
    if (!symbol.modules) return std::nullopt;
    return symbol;
}

std::string latin1Of(const char* utf8) {
    std::string out;
    for (std::size_t i = 0; utf8[i] != '\0'; ++i) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0xC0) {
            out.push_back(static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
        } else {
            out.push_back(utf8[i]);
        }
    }
    return out;
}

// Whether the line at its size puts ink right of the symbol's bitmap: the
// same symbol drawn on a bitmap wider by far, every column in its place.
bool inkPastTheRightEdge(const LabelRequest& options, const SymbolDescription& symbol) {
    SymbolDescription wider;
    wider.modules.reset(strdup(symbol.modules.get()));
    wider.moduleCount = symbol.moduleCount;
    wider.geometry = symbol.geometry;
    wider.textLine = symbol.textLine;
    wider.widthMm = symbol.widthMm + 400;
    wider.heightMm = symbol.heightMm;
    RasterOptions raster = rasterOptionsFor(options, options.format);
    std::unique_ptr<Gdiplus::Bitmap> bitmap(renderSymbolBitmap(wider, options.dpi, raster));
    EXPECT_TRUE(bitmap);
    return bitmap && anyPixelFrom(*bitmap, pixelSizeAt(symbol, options.dpi).width, raster.ground);
}

class FittedLine : public ::testing::TestWithParam<Narrow> {};

TEST_P(FittedLine, NoGlyphPixelOutsideAndNoSmallerThanNeeded) {
    const LabelRequest options = optionsFor(GetParam());
    int shrunk = 0;
    for (const char* text : kLabelTexts) {
        SCOPED_TRACE(text);
        std::optional<SymbolDescription> symbol = describedByTheTool(options, latin1Of(text));
        ASSERT_TRUE(symbol);
        const float given = symbol->textLine.emSize;
        Diagnostics diagnostics;
        fitTextLine(options, *symbol, diagnostics);
        const float fitted = symbol->textLine.emSize;
        ASSERT_TRUE(symbol->textLine.shown);
        EXPECT_TRUE(diagnostics.empty());
        EXPECT_FALSE(inkPastTheRightEdge(options, *symbol)) << fitted << " pt";
        EXPECT_GE(fitted, kSmallestFittedSize);
        if (fitted == given) continue;
        ++shrunk;
        // One step larger runs over.
        int step = 0;
        while (fittingSize(options, given, step) != fitted) ASSERT_LT(++step, 100);
        resizeTextLine(*symbol, fittingSize(options, given, step - 1));
        EXPECT_TRUE(inkPastTheRightEdge(options, *symbol)) << fitted << " pt was not needed";
    }
    // The texts are chosen to be too wide at the default size.
    EXPECT_GT(shrunk, 0);
}

INSTANTIATE_TEST_SUITE_P(NarrowModules, FittedLine, ::testing::ValuesIn(kNarrow), [](const auto& test) {
    std::string name = std::to_string(static_cast<int>(test.param.dpi)) + "dpi_" +
                       std::to_string(static_cast<int>(test.param.moduleWidth * 100 + 0.5f)) + "hundredths";
    return name + (test.param.exact ? "_exact" : "");
});

TEST(FittedLine, TheBandShrinksWithTheLine) {
    LabelRequest options = optionsFor({0.25f, 300, true});
    std::optional<SymbolDescription> symbol = describedByTheTool(options, "00123456789012345675");
    ASSERT_TRUE(symbol);
    const float width = symbol->widthMm;
    Diagnostics diagnostics;
    fitTextLine(options, *symbol, diagnostics);
    ASSERT_LT(symbol->textLine.emSize, 12.0f);
    EXPECT_FLOAT_EQ(symbol->textLine.bandHeight, static_cast<float>(symbol->textLine.emSize * kMillimetresPerPoint));
    EXPECT_EQ(symbol->widthMm, width);
    EXPECT_FLOAT_EQ(symbol->heightMm,
                    2 * symbol->geometry.marginY + symbol->geometry.barHeight + symbol->textLine.bandHeight);
}

class TextFitRun : public ScratchFolderTest {};

// Each escape is one byte in the symbol but four characters on the line.
const std::string kEscapedDigits = "~048~049~050~051~052~053~054~055~056~057~048~049~050~051~052~053~054~055";

TEST_F(TextFitRun, WarningsAndWhatTheFilesHold) {
    struct RunCase {
        std::vector<std::string> args;
        std::string warning;   // empty: none
        std::string fontSize;  // the SVG's, in mm; empty: no line at all
    };
    const RunCase cases[] = {
        // Fits as it is.
        {{"--module-width", "0.5", "LOT 4711"}, "", "4.2333336"},
        // Shrunk, quietly, to 9 pt (3.175 mm).
        {{"--module-width", "0.25", "--margin-x", "5", "00123456789012345675"}, "", "3.175"},
        // The size given is kept; the cut is said.
        {{"--module-width", "0.25", "--text-size", "12", "00123456789012345675"},
         "kvra2: warning: the text line at 12 pt is wider than the symbol and is cut at one edge (a smaller "
         "--text-size fits)",
         "4.2333336"},
        // Even 6 pt is too wide: no line, and the band goes with it.
        {{"--module-width", "0.25", kEscapedDigits},
         "kvra2: warning: the text line does not fit the symbol's width even at 6 pt; no line is drawn",
         ""},
    };
    for (const RunCase& c : cases) {
        // The sizes below are those of the line from the first bar under the rules' symbols.
        std::vector<std::string> args = {"--exact", "--text-align", "left", "--code-sets",
                                         "rules",   "--svg-text",   "-o",   pathOf("t.svg")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = runTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, c.warning.empty() ? "" : c.warning + "\n");
        std::string svg = fileContents(pathOf("t.svg"));
        if (c.fontSize.empty()) {
            EXPECT_EQ(svg.find("<text"), std::string::npos);
        } else {
            EXPECT_NE(svg.find("font-size=\"" + c.fontSize + "\""), std::string::npos) << svg;
        }
    }
}

TEST_F(TextFitRun, BitmapWithoutALineIsAsTallAsWithNoText) {
    ToolRun fitted = runTool({"-o", pathOf("a.pbm"), "--module-width", "0.25", kEscapedDigits});
    ToolRun none = runTool({"-o", pathOf("b.pbm"), "--module-width", "0.25", "--no-text", kEscapedDigits});
    ASSERT_EQ(fitted.exitCode, 0) << fitted.err;
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(fileContents(pathOf("a.pbm")), fileContents(pathOf("b.pbm")));
}

}  // namespace
