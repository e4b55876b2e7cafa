// The text line fits the bitmap: the size shrinks just enough that no
// glyph pixel lies in the outermost module of the right quiet zone or past
// it (one step larger would), with a warning that names the size drawn,
// down to 6 pt, below which no line is drawn; with the fit off the size is
// kept and the cut line warned about. Narrow modules are where lines run
// over.
#include "bitmap_pixels.h"
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include "label/label_request.h"
#include "label/print_geometry.h"
#include "label/text_fit.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    Diagnostic error{false, ""};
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

// Whether the line at its size puts ink into the right quiet zone's
// outermost module or past the bitmap: the same symbol drawn on a bitmap
// wider by far, every column in its place.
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
    const double dotsPerMm = options.dpi / 25.4;
    const int clear = static_cast<int>(std::min(std::max(1.0, std::round(symbol.geometry.moduleWidth * dotsPerMm)),
                                                std::round(symbol.geometry.marginX * dotsPerMm)));
    return bitmap && anyPixelFrom(*bitmap, pixelSizeAt(symbol, options.dpi).width - clear, raster.ground);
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
        // A line drawn smaller than asked is said, with the size that fits.
        ASSERT_EQ(diagnostics.size(), fitted == given ? 0u : 1u);
        if (fitted != given) {
            EXPECT_EQ(diagnostics[0].kind, FindingKind::Text);
            EXPECT_EQ(diagnostics[0].hint.setting, HintSetting::TextSize);
            EXPECT_EQ(diagnostics[0].hint.kind, HintKind::AtMost);
        }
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

// Two digits to a symbol character of 11 modules: at 0.17 mm a digit has
// less than a millimetre, narrower than any at 6 pt.
const std::string kManyDigits = "1234567890123456789012345678901234567890";

TEST_F(TextFitRun, WarningsAndWhatTheFilesHold) {
    struct RunCase {
        std::vector<std::string> args;
        std::string warning;   // empty: none
        std::string fontSize;  // the SVG's, in mm; empty: no line at all
    };
    const RunCase cases[] = {
        // Fits as it is.
        {{"--module-width", "0.5", "LOT 4711"}, "", "4.2333336"},
        // Shrunk to 9 pt (3.175 mm), and said.
        {{"--module-width", "0.25", "--margin-x", "5", "00123456789012345675"},
         "kvra2: warning: the text line at 12 pt is wider than the symbol and is drawn at 9 pt; --text-size 9 fits",
         "3.175"},
        // A size given shrinks too, rather than be cut.
        {{"--module-width", "0.25", "--text-size", "12", "00123456789012345675"},
         "kvra2: warning: the text line at 12 pt is wider than the symbol and is drawn at 9 pt; --text-size 9 fits",
         "3.175"},
        // Even 6 pt is too wide: no line, and the band goes with it.
        {{"--module-width", "0.17", kManyDigits},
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
    ToolRun fitted = runTool({"-o", pathOf("a.pbm"), "--module-width", "0.17", kManyDigits});
    ToolRun none = runTool({"-o", pathOf("b.pbm"), "--module-width", "0.17", "--no-text", kManyDigits});
    ASSERT_EQ(fitted.exitCode, 0) << fitted.err;
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(fileContents(pathOf("a.pbm")), fileContents(pathOf("b.pbm")));
}

// Narrow modules and twenty digits, centred: the line used to run from
// the image's first column to its last. Now the outermost module (3 dots)
// of either quiet zone holds no ink under the bars, and a warning says so.
TEST_F(TextFitRun, TheLineKeepsClearOfTheEdges) {
    ToolRun run = runTool({"-o", pathOf("n.pbm"), "--module-width", "0.25", "00106141411234567897"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err,
              "kvra2: warning: the text line at 12 pt is wider than the symbol and is drawn at 10 pt; --text-size 10 "
              "fits\n");
    std::optional<GreyImage> image = readPbm(fileContents(pathOf("n.pbm")));
    ASSERT_TRUE(image);
    const int barsEnd = image->height * 3 / 4;  // below the bars: the line's band
    for (int y = barsEnd; y < image->height; ++y) {
        for (int x : {0, 1, 2, image->width - 3, image->width - 2, image->width - 1}) {
            ASSERT_EQ(image->pixels[static_cast<std::size_t>(y * image->width + x)], 255) << x << "," << y;
        }
    }
}

}  // namespace
