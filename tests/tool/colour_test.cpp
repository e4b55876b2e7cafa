// --fg and --bg: the bars, the text and the ground in the colours asked for
// in every format that holds colour (PNG then in RGB, or RGBA for a
// transparent ground), refused where a format holds black on white only,
// and a warning wherever scanners would see too little contrast.
#include "image_files.h"
#include "pdf_pages.h"
#include "scan_corpus.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <png.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

constexpr std::uint32_t kNavy = 0xFF1F3A93;
constexpr std::uint32_t kCream = 0xFFFFF8DC;

class Colours : public ScratchFolderTest {
protected:
    ToolRun render(const std::string& file, std::vector<std::string> colours, const SymbolCase& symbol) {
        std::vector<std::string> args = {"-o", pathOf(file)};
        args.insert(args.end(), colours.begin(), colours.end());
        appendData(args, symbol);
        return runTool(args);
    }
};

// Whole dots draw nothing blended: every pixel is one of the two colours.
TEST_F(Colours, PngHoldsExactlyTheBarAndGroundColours) {
    ASSERT_EQ(render("c.png", {"--fg", "1f3a93", "--bg", "FFF8DC"}, scanCorpus()[0]).exitCode, 0);
    std::optional<PngPixels> png = readPngPixels(fileContents(pathOf("c.png")));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->colourType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(std::set<std::uint32_t>(png->argb.begin(), png->argb.end()), (std::set<std::uint32_t>{kNavy, kCream}));
}

TEST_F(Colours, TransparentGroundLeavesPngPixelsClear) {
    ASSERT_EQ(render("t.png", {"--bg", "transparent"}, scanCorpus()[0]).exitCode, 0);
    std::optional<PngPixels> png = readPngPixels(fileContents(pathOf("t.png")));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    std::set<std::uint32_t> alphas;
    for (std::uint32_t argb : png->argb) alphas.insert(argb >> 24);
    EXPECT_EQ(alphas, (std::set<std::uint32_t>{0x00, 0xFF}));
    EXPECT_EQ(png->argb[0] >> 24, 0u);  // the corner is ground
}

TEST_F(Colours, SvgFillsTheGroundBarsAndText) {
    ASSERT_EQ(render("c.svg", {"--fg", "#1F3A93", "--bg", "fff8dc"}, scanCorpus()[0]).exitCode, 0);
    std::string svg = fileContents(pathOf("c.svg"));
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#fff8dc\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<g fill=\"#1f3a93\">"), std::string::npos) << svg;
    EXPECT_NE(svg.find("Z\" fill=\"#1f3a93\"/>"), std::string::npos) << svg;  // the line's outlines
    EXPECT_EQ(svg.find("#000000"), std::string::npos);
    EXPECT_EQ(svg.find("#ffffff"), std::string::npos);
}

TEST_F(Colours, SvgWithATransparentGroundHasNoGroundRectangle) {
    ASSERT_EQ(render("t.svg", {"--bg", "transparent"}, scanCorpus()[0]).exitCode, 0);
    std::string svg = fileContents(pathOf("t.svg"));
    EXPECT_EQ(svg.find("<rect x=\"0\" y=\"0\""), std::string::npos) << svg;
    std::optional<SvgSymbol> read = readSvg(svg);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->bars.empty());
}

// Inside a bar and in the ground pdftoppm gives the colours themselves;
// only edges are blended.
TEST_F(Colours, PdfPaintsTheGroundAndBarsInTheirColours) {
    ASSERT_EQ(render("c.pdf", {"--fg", "1f3a93", "--bg", "fff8dc", "--no-text"}, scanCorpus()[0]).exitCode, 0);
    std::optional<PdfColourPage> page = renderPdfPageInColour(pathOf("c.pdf"), 300);
    ASSERT_TRUE(page);
    std::map<std::uint32_t, std::size_t> counts;
    for (std::uint32_t argb : page->argb) ++counts[argb];
    EXPECT_GT(counts[kCream], page->argb.size() / 2);
    EXPECT_GT(counts[kNavy], page->argb.size() / 20);
}

TEST_F(Colours, ScannersReadDarkBarsOnALightColouredGround) {
    for (const SymbolCase& symbol : scanCorpus()) {
        for (const char* file : {"c.png", "c.pdf"}) {
            ASSERT_EQ(render(file, {"--fg", "1f3a93", "--bg", "fff8dc"}, symbol).exitCode, 0);
            std::string path = pathOf(file);
            std::optional<GreyImage> image = file[2] == 'p' && file[3] == 'n'
                                                 ? std::optional<GreyImage>(readPng(fileContents(path))->image)
                                                 : renderPdfPage(path, 300);
            ASSERT_TRUE(image) << file;
            DecodedSymbol zxing = decodeWithZXing(*image);
            EXPECT_TRUE(zxing.found && zxing.bytes == symbol.decoded) << symbol.name << ", " << file;
        }
    }
}

// Bilevel formats take the colours they can hold, black bars and white or
// no ground, and write what they write without colours.
TEST_F(Colours, PbmAndZplTakeBlackOnWhiteOrTransparent) {
    for (const char* file : {"b.pbm", "b.zpl"}) {
        ASSERT_EQ(runTool({"-o", pathOf(std::string("plain-") + file), "Lot 42"}).exitCode, 0);
        std::string plain = fileContents(pathOf(std::string("plain-") + file));
        for (std::vector<std::string> colours : {std::vector<std::string>{"--fg", "000000", "--bg", "transparent"},
                                                 {"--bg", "FFFFFF"},
                                                 {"--bg", "transparent"}}) {
            std::vector<std::string> args = {"-o", pathOf(file), "Lot 42"};
            args.insert(args.begin(), colours.begin(), colours.end());
            ToolRun run = runTool(args);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(fileContents(pathOf(file)) == plain) << file << " " << colours.back();
        }
    }
}

struct ContrastCase {
    const char* name;
    const char* foreground;
    const char* background;
    std::string warning;  // empty: none
};

const ContrastCase kContrastCases[] = {
    {"BlackOnWhite", "000000", "ffffff", ""},
    {"NavyOnCream", "1f3a93", "fff8dc", ""},
    {"BlackOnTransparent", "000000", "transparent", ""},
    {"DarkGround", "000000", "333333",
     "a symbol contrast of 3 % between #000000 and #333333 is below the 40 % scanners need"},
    {"GreyOnGrey", "777777", "bbbbbb",
     "a symbol contrast of 31 % between #777777 and #bbbbbb is below the 40 % scanners need"},
    {"Inverted", "ffffff", "000000",
     "the bars (#ffffff) are lighter than the background (#000000); scanners look for dark bars on a light ground"},
    {"RedBars", "ff0000", "ffffff",
     "under the red light of laser and LED scanners #ff0000 on #ffffff has a contrast of 0 %, below the 40 % they "
     "need; red bars vanish in it"},
    {"OrangeBarsOnTransparent", "ff8c00", "transparent",
     "under the red light of laser and LED scanners #ff8c00 on #ffffff has a contrast of 0 %"},
};

void PrintTo(const ContrastCase& c, std::ostream* os) { *os << c.name; }

class Contrast : public ScratchFolderTest, public ::testing::WithParamInterface<ContrastCase> {};

TEST_P(Contrast, WarnsWhenScannersWouldSeeTooLittle) {
    const ContrastCase& c = GetParam();
    ToolRun run = runTool({"-o", pathOf("c.png"), "--fg", c.foreground, "--bg", c.background});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fileExists(pathOf("c.png")));
    if (c.warning.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        ASSERT_EQ(linesOf(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("kvra2: warning: " + c.warning, 0), 0u) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(ColourPairs, Contrast, ::testing::ValuesIn(kContrastCases),
                         [](const ::testing::TestParamInfo<ContrastCase>& test) {
                             return std::string(test.param.name);
                         });

struct BadColour {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

const BadColour kBadColours[] = {
    {"Named", {"-o", "x.png", "--fg", "red"}, "--fg: 'red' is no colour; give RRGGBB in hex, such as 1f3a93"},
    {"Short",
     {"-o", "x.png", "--bg", "fff"},
     "--bg: 'fff' is no colour; give RRGGBB in hex, such as 1f3a93, or "
     "transparent"},
    {"NotHex", {"-o", "x.svg", "--fg", "12345g"}, "--fg: '12345g' is no colour"},
    {"WithAlpha", {"-o", "x.png", "--fg", "ff000000"}, "--fg: 'ff000000' is no colour"},
    {"Empty", {"-o", "x.png", "--bg", ""}, "--bg: '' is no colour"},
    {"TransparentBars", {"-o", "x.png", "--fg", "transparent"}, "--fg: 'transparent' is no colour"},
    {"ColourInPbm",
     {"-o", "x.pbm", "--fg", "1f3a93"},
     "bars of #1f3a93: a PBM file has black bars only; leave --fg out or give 000000"},
    {"GroundInPbm",
     {"-o", "x.pbm", "--bg", "fff8dc"},
     "a ground of #fff8dc: a PBM file has no ground colour; leave --bg out or give ffffff or transparent"},
    {"ColourInZpl",
     {"-o", "x.zpl", "--fg", "ff0000"},
     "bars of #ff0000: a ZPL label has black bars only; leave --fg out"},
    {"GroundInZpl",
     {"-o", "x.zpl", "--bg", "000000"},
     "a ground of #000000: a ZPL label has no ground colour; leave --bg out"},
};

void PrintTo(const BadColour& c, std::ostream* os) { *os << c.name; }

class BadColours : public ScratchFolderTest, public ::testing::WithParamInterface<BadColour> {};

TEST_P(BadColours, AreAUsageErrorOfOneLineAndNoFile) {
    ToolRun run = runTool(GetParam().args, folder);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("kvra2: " + GetParam().message, 0), 0u) << run.err;
    EXPECT_TRUE(entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, BadColours, ::testing::ValuesIn(kBadColours),
                         [](const ::testing::TestParamInfo<BadColour>& test) { return std::string(test.param.name); });

}  // namespace
