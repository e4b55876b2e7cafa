// The line in the face built into the library: the same file whatever fonts
// the machine has configured, and the same place on the label in every
// format, as each format's consumer draws it at the printer's dpi. A named
// family still comes from fontconfig.
#include "consumer_render.h"
#include "image_files.h"
#include "pdf_creation_date.h"
#include "pdf_pages.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct InkBox {
    int left;
    int right;  // one past the last dark column
    double centre() const { return (left + right) / 2.0; }
    int width() const { return right - left; }
};

bool darkRow(const GreyImage& image, int y, int width) {
    for (int x = 0; x < width; ++x) {
        if (image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128) return true;
    }
    return false;
}

// The dark columns of the rows of ink below the bars and the gap under
// them, within the PNG's width x height: a renderer that rounds the page up
// leaves its last column and row unpainted.
std::optional<InkBox> lineInk(const GreyImage& image, int width, int height) {
    width = std::min(width, image.width);
    height = std::min(height, image.height);
    int y = 0;
    while (y < height && !darkRow(image, y, width)) ++y;
    while (y < height && darkRow(image, y, width)) ++y;   // the bars
    while (y < height && !darkRow(image, y, width)) ++y;  // the gap
    if (y == height) return std::nullopt;
    InkBox box{width, 0};
    for (; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (image.pixels[static_cast<std::size_t>(y) * image.width + x] >= 128) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
        }
    }
    return box;
}

std::optional<GreyImage> pngImage(const std::string& path) {
    std::optional<PngFile> png = readPng(fileContents(path));
    if (!png) return std::nullopt;
    return png->image;
}

struct LineCase {
    const char* name;
    std::vector<std::string> args;
    int dpi;
};

const LineCase kLines[] = {
    {"Gs1Long", {"--gs1", "(01)09501101530003(10)AB-123(17)261231(21)12345"}, 300},
    {"Plain203", {"Order 4711 A"}, 203},
    {"Latin1",
     {"Gr\xFC\xDF"
      "e \xC6r\xF8 \xA7 12"},
     300},
    {"Digits600", {"00106141411234567897"}, 600},
    {"Bold", {"--bold", "Lot 42 WAVE"}, 300},
};

class BuiltInFace : public ScratchFolderTest {
protected:
    ToolRun tool(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
        // env: the variables win over any the test inherits.
        args.insert(args.begin(), KVRA2_TOOL_PATH);
        args.insert(args.begin(), environment.begin(), environment.end());
        args.insert(args.begin(), "env");
        return runProgram(args, folder);
    }
};

// The PNG's line is where the consumers of PDF (pdftoppm, Ghostscript) and
// SVG (librsvg) draw theirs: each glyph at the PNG's place, its outline as
// designed where the PNG's is hinted to the dots.
TEST_F(BuiltInFace, EveryFormatShowsTheLineWhereThePngDoes) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        const std::string dpi = std::to_string(c.dpi);
        for (const char* file : {"l.png", "l.pdf", "l.svg"}) {
            std::vector<std::string> args = {"--dpi", dpi, "--snap", "--raw", "-o", pathOf(file)};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const ToolRun run = tool(args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        const std::optional<GreyImage> png = pngImage(pathOf("l.png"));
        ASSERT_TRUE(png);
        const std::optional<InkBox> expected = lineInk(*png, png->width, png->height);
        ASSERT_TRUE(expected);

        std::vector<std::pair<std::string, std::optional<GreyImage>>> drawn;
        drawn.emplace_back("pdftoppm", renderPdfPage(pathOf("l.pdf"), c.dpi));
        const ToolRun gs = runProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r" + dpi,
                                       "-sOutputFile=" + pathOf("gs.png"), pathOf("l.pdf")});
        ASSERT_EQ(gs.exitCode, 0) << gs.err;
        drawn.emplace_back("Ghostscript", pngImage(pathOf("gs.png")));
        drawn.emplace_back("rsvg-convert",
                           renderSvg(SvgRenderer::Rsvg, pathOf("l.svg"), c.dpi, png->width, png->height));
        for (const auto& [consumer, image] : drawn) {
            ASSERT_TRUE(image) << consumer;
            const std::optional<InkBox> ink = lineInk(*image, png->width, png->height);
            ASSERT_TRUE(ink) << consumer;
            EXPECT_NEAR(ink->centre(), expected->centre(), 1.0) << consumer;
            // The hinting of the PNG's glyphs may move each end of the line by a dot.
            EXPECT_NEAR(ink->width(), expected->width(), 2) << consumer;
        }
    }
}

// A machine with no fonts configured writes the same files: no font is
// looked up for the built-in face, and fontconfig is not even loaded (it
// would say that the configuration holds no fonts, or no file at all).
TEST_F(BuiltInFace, NoFontConfigurationChangesNothing) {
    std::ofstream(pathOf("empty.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    for (const char* format : {"png", "svg", "pdf", "zpl", "pbm"}) {
        SCOPED_TRACE(format);
        const std::string usual = pathOf(std::string("usual.") + format);
        const std::string bare = pathOf(std::string("bare.") + format);
        const std::string missing = pathOf(std::string("missing.") + format);
        const std::vector<std::string> label = {"--gs1", "(01)09501101530003(10)AB-123", "--zpl", "z64"};
        auto with = [&](const std::string& out) {
            std::vector<std::string> args = {"-o", out};
            args.insert(args.end(), label.begin(), label.end());
            return args;
        };
        ASSERT_EQ(tool(with(usual), {"XDG_CACHE_HOME=" + pathOf("c1")}).exitCode, 0);
        const ToolRun emptyRun =
            tool(with(bare), {"FONTCONFIG_FILE=" + pathOf("empty.conf"), "XDG_CACHE_HOME=" + pathOf("c2")});
        ASSERT_EQ(emptyRun.exitCode, 0) << emptyRun.err;
        EXPECT_EQ(emptyRun.err.find("ontconfig"), std::string::npos) << emptyRun.err;
        const ToolRun missingRun =
            tool(with(missing), {"FONTCONFIG_FILE=" + pathOf("no-such.conf"), "XDG_CACHE_HOME=" + pathOf("c3")});
        ASSERT_EQ(missingRun.exitCode, 0) << missingRun.err;
        EXPECT_EQ(missingRun.err.find("ontconfig"), std::string::npos) << missingRun.err;
        const std::string expected = withoutCreationDate(fileContents(usual));
        EXPECT_EQ(withoutCreationDate(fileContents(bare)), expected);
        EXPECT_EQ(withoutCreationDate(fileContents(missing)), expected);
    }
    // Nothing was asked of fontconfig, so no answer was kept.
    EXPECT_FALSE(fileExists(pathOf("c1/kvra2/fonts.cache")));
}

// --font still goes through fontconfig and the kept answers: the answer is
// kept, and without fonts configured the family is not found.
TEST_F(BuiltInFace, NamedFamilyIsLookedUp) {
    std::ofstream(pathOf("empty.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const std::vector<std::string> args = {"--font", "DejaVu Serif", "-o", pathOf("serif.png"), "Lot 42"};
    ASSERT_EQ(tool(args, {"XDG_CACHE_HOME=" + pathOf("c")}).exitCode, 0);
    EXPECT_TRUE(fileExists(pathOf("c/kvra2/fonts.cache")));
    const std::string serif = fileContents(pathOf("serif.png"));
    ASSERT_EQ(tool({"-o", pathOf("built-in.png"), "Lot 42"}).exitCode, 0);
    EXPECT_NE(serif, fileContents(pathOf("built-in.png")));
    const ToolRun bare = tool(args, {"FONTCONFIG_FILE=" + pathOf("empty.conf"), "XDG_CACHE_HOME=" + pathOf("c2")});
    EXPECT_TRUE(bare.exitCode != 0 || fileContents(pathOf("serif.png")) != serif) << bare.err;
}

// The PDF embeds the built-in face whatever the family; SVG draws it as
// outlines, or as text in its family with --svg-text.
TEST_F(BuiltInFace, VectorFormatsCarryTheFace) {
    ASSERT_EQ(tool({"-o", pathOf("a.pdf"), "Lot 42"}).exitCode, 0);
    const std::vector<PdfFont> fonts = pdfFonts(pathOf("a.pdf"));
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].name, "DejaVuSans");
    EXPECT_TRUE(fonts[0].embedded);
    ASSERT_EQ(tool({"-o", pathOf("a.svg"), "Lot 42"}).exitCode, 0);
    const std::string outlines = fileContents(pathOf("a.svg"));
    EXPECT_EQ(outlines.find("<text"), std::string::npos);
    EXPECT_NE(outlines.find("<path d=\"M"), std::string::npos);
    ASSERT_EQ(tool({"-o", pathOf("t.svg"), "--svg-text", "Lot 42"}).exitCode, 0);
    const std::optional<SvgSymbol> text = readSvg(fileContents(pathOf("t.svg")));
    ASSERT_TRUE(text && text->text);
    EXPECT_EQ(*text->text, "Lot 42");
    EXPECT_NE(text->textAttributes.find("DejaVu Sans"), std::string::npos) << text->textAttributes;
}

}  // namespace
