// --rotate: every format turned clockwise by quarter turns. Raster files
// hold the upright file's pixels turned; SVG turns its group, which a viewer
// applies as the test does here; PDF its page, drawn by pdftoppm; scanners
// read every turn.
#include "image_files.h"
#include "pdf_pages.h"
#include "scan_corpus.h"
#include "scratch_folder.h"
#include "tool_run.h"
#include "zpl_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

enum class Format { Png, Pbm, Zpl, Svg, Pdf };

struct RotationCase {
    int degrees;
    Format format;
};

const char* extensionOf(Format format) {
    switch (format) {
    case Format::Png: return "png";
    case Format::Pbm: return "pbm";
    case Format::Zpl: return "zpl";
    case Format::Svg: return "svg";
    case Format::Pdf: return "pdf";
    }
    return "";
}

std::vector<RotationCase> rotationCases() {
    std::vector<RotationCase> cases;
    for (int degrees : {0, 90, 180, 270}) {
        for (Format format : {Format::Png, Format::Pbm, Format::Zpl, Format::Svg, Format::Pdf})
            cases.push_back({degrees, format});
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<RotationCase>& info) {
    return std::string(extensionOf(info.param.format)) + "_" + std::to_string(info.param.degrees);
}

// "translate(a b) rotate(d)" applied to a point: rotate first, then move.
struct Turn {
    double tx = 0, ty = 0;
    int degrees = 0;
    void apply(double x, double y, double& outX, double& outY) const {
        double radians = degrees * M_PI / 180;
        double c = std::round(std::cos(radians));
        double s = std::round(std::sin(radians));
        outX = c * x - s * y + tx;
        outY = s * x + c * y + ty;
    }
};

std::optional<Turn> turnOf(const std::string& svg) {
    std::size_t at = svg.find("<g transform=\"");
    if (at == std::string::npos) return Turn{};
    std::string value = svg.substr(at + 14, svg.find('"', at + 14) - (at + 14));
    Turn turn;
    if (std::sscanf(value.c_str(), "translate(%lf %lf) rotate(%d)", &turn.tx, &turn.ty, &turn.degrees) != 3) {
        return std::nullopt;
    }
    return turn;
}

// The document's bars as a viewer places them on its page.
std::optional<SvgSymbol> placedSvg(const std::string& document) {
    std::optional<SvgSymbol> svg = readSvg(document);
    std::optional<Turn> turn = turnOf(document);
    if (!svg || !turn) return std::nullopt;
    for (SvgRect& bar : svg->bars) {
        double x0, y0, x1, y1;
        turn->apply(bar.x, bar.y, x0, y0);
        turn->apply(bar.x + bar.width, bar.y + bar.height, x1, y1);
        bar = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
    return svg;
}

constexpr double kSvgPixelsPerMm = 300 / 25.4;

class Rotation : public ScratchFolderTest, public ::testing::WithParamInterface<RotationCase> {
protected:
    // The file of symbol at the given turn, read back as an image.
    std::optional<GreyImage> rendered(const SymbolCase& symbol, int degrees, bool text = true) {
        std::string file = pathOf(std::to_string(degrees) + "." + extensionOf(GetParam().format));
        std::vector<std::string> args = {
            "-o", file, "--dpi", "300", "--module-width", "0.33", "--rotate", std::to_string(degrees)};
        // Whole dots for SVG too, so that its page is whole pixels and its
        // turned edges fall on the very pixels the upright ones did.
        if (GetParam().format == Format::Svg) args.push_back("--snap");
        if (!text) args.push_back("--no-text");
        // The graphic field is read back; native ZPL has no turn.
        if (GetParam().format == Format::Zpl) args.insert(args.end(), {"--zpl", "hex"});
        appendData(args, symbol);
        ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string bytes = fileContents(file);
        switch (GetParam().format) {
        case Format::Png: {
            std::optional<PngFile> png = readPng(bytes);
            return png ? std::optional<GreyImage>(png->image) : std::nullopt;
        }
        case Format::Pbm: return readPbm(bytes);
        case Format::Zpl: {
            std::optional<ZplLabel> label = readZplLabel(bytes);
            return label ? std::optional<GreyImage>(label->image) : std::nullopt;
        }
        case Format::Svg: {
            std::optional<SvgSymbol> svg = placedSvg(bytes);
            return svg ? std::optional<GreyImage>(rasterise(*svg, kSvgPixelsPerMm)) : std::nullopt;
        }
        case Format::Pdf: {
            // pdftoppm's anti-aliasing spills a little grey over an edge on
            // a pixel boundary, on one side only: read at middle grey.
            std::optional<GreyImage> page = renderPdfPage(file, 300);
            if (page) {
                for (std::uint8_t& pixel : page->pixels) pixel = pixel < 128 ? 0 : 255;
            }
            return page;
        }
        }
        return std::nullopt;
    }
};

TEST_P(Rotation, IsTheUprightOutputTurnedClockwise) {
    const SymbolCase& symbol = scanCorpus()[8];
    // pdftoppm blends each turn's glyph edges anew; the bars' edges lie on
    // pixel boundaries at every turn.
    bool text = GetParam().format != Format::Pdf;
    std::optional<GreyImage> upright = rendered(symbol, 0, text);
    std::optional<GreyImage> turn = rendered(symbol, GetParam().degrees, text);
    ASSERT_TRUE(upright && turn);
    GreyImage expected = turned(*upright, GetParam().degrees);
    ASSERT_EQ(turn->width, expected.width);
    ASSERT_EQ(turn->height, expected.height);
    EXPECT_TRUE(turn->pixels == expected.pixels);
}

TEST_P(Rotation, ZXingReadsEveryTurn) {
    for (const SymbolCase& symbol : {scanCorpus()[0], scanCorpus()[8]}) {
        std::optional<GreyImage> image = rendered(symbol, GetParam().degrees);
        ASSERT_TRUE(image) << symbol.name;
        DecodedSymbol zxing = decodeWithZXing(*image);
        EXPECT_TRUE(zxing.found && zxing.bytes == symbol.decoded) << symbol.name;
    }
}

INSTANTIATE_TEST_SUITE_P(AngleByFormat, Rotation, ::testing::ValuesIn(rotationCases()), caseName);

class SvgRotation : public ScratchFolderTest {};

// A quarter turn swaps the page's sides, so the document's size and view
// box say the turned size.
TEST_F(SvgRotation, QuarterTurnsSwapThePageSides) {
    ASSERT_EQ(runTool({"-o", pathOf("0.svg")}).exitCode, 0);
    ASSERT_EQ(runTool({"-o", pathOf("90.svg"), "--rotate", "90"}).exitCode, 0);
    std::optional<SvgSymbol> upright = readSvg(fileContents(pathOf("0.svg")));
    std::optional<SvgSymbol> sideways = readSvg(fileContents(pathOf("90.svg")));
    ASSERT_TRUE(upright && sideways);
    EXPECT_EQ(sideways->width, upright->height);
    EXPECT_EQ(sideways->height, upright->width);
    EXPECT_EQ(sideways->widthAttribute, upright->heightAttribute);
    EXPECT_EQ(sideways->heightAttribute, upright->widthAttribute);
}

class BadRotation : public ScratchFolderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadRotation, IsAUsageErrorOfOneLineAndNoFile) {
    ToolRun run = runTool({"-o", pathOf("x.png"), "--rotate", GetParam()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "kvra2: --rotate: '" + std::string(GetParam()) + "' is no quarter turn; give 0, 90, 180 or 270\n");
    EXPECT_TRUE(entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Values, BadRotation, ::testing::Values("45", "-90", "360", "90.0", "", "ninety", " 90"));

}  // namespace
