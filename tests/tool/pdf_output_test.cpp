// PDF output: a vector page the symbol's size in points, the bars at their
// millimetres, the text line in an embedded font, read by scanners once
// poppler has drawn it; turned and sized like the other formats.
#include "image_files.h"
#include "installed_fonts.h"
#include "pdf_pages.h"
#include "scan_corpus.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <kvra2/version.h>

#include <algorithm>

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

class PdfOutput : public ScratchFolderTest {};

// The SVG writer's page is the description's millimetres exactly. PDF is
// in whole dots at --dpi by default (SVG with --snap), exact with --exact.
TEST_F(PdfOutput, PageIsTheSymbolsSizeInPoints) {
    struct Page {
        const char* rotation;
        const char* svgMode;
        const char* pdfMode;
    };
    for (const Page& c : {Page{"0", "--snap", ""}, Page{"90", "--snap", ""}, Page{"0", "--exact", "--exact"},
                          Page{"270", "--exact", "--exact"}}) {
        std::vector<std::string> svgArgs = {"-o",   pathOf("s.svg"), "--rotate", c.rotation, "--module-width",
                                            "0.33", c.svgMode};
        std::vector<std::string> pdfArgs = {"-o", pathOf("s.pdf"), "--rotate", c.rotation, "--module-width", "0.33"};
        if (*c.pdfMode != '\0') pdfArgs.push_back(c.pdfMode);
        ASSERT_EQ(runTool(svgArgs).exitCode, 0);
        ASSERT_EQ(runTool(pdfArgs).exitCode, 0);
        std::optional<SvgSymbol> svg = readSvg(fileContents(pathOf("s.svg")));
        std::optional<PdfPageSize> page = pdfPageSize(pathOf("s.pdf"));
        ASSERT_TRUE(svg && page);
        EXPECT_NEAR(page->width, svg->width * kPointsPerMm, 0.001) << c.rotation << c.svgMode;
        EXPECT_NEAR(page->height, svg->height * kPointsPerMm, 0.001) << c.rotation << c.svgMode;
    }
}

// 0.254 mm is 6 dots at 600 dpi and the 2.54 mm margin 60: every edge on
// a pixel boundary, so each bar is its modules' dots to the pixel.
TEST_F(PdfOutput, BarsLieAtTheirMillimetres) {
    const SymbolCase& symbol = scanCorpus()[8];
    std::vector<std::string> args = {"-o",   pathOf("s.pdf"), "--exact", "--module-width", "0.254", "--margin-x",
                                     "2.54", "--margin-y",    "2.54",    "--bar-height",   "12.7",  "--no-text"};
    appendData(args, symbol);
    ASSERT_EQ(runTool(args).exitCode, 0);
    std::optional<GreyImage> page = renderPdfPage(pathOf("s.pdf"), 600);
    ASSERT_TRUE(page);
    std::vector<int> expected;
    std::string modules = modulesOf(symbol);
    for (std::size_t i = 0; i < modules.size();) {
        std::size_t run = 0;
        while (i + run < modules.size() && modules[i + run] == modules[i]) ++run;
        if (modules[i] == '1') expected.push_back(static_cast<int>(run) * 6);
        i += run;
    }
    EXPECT_EQ(darkRunsOfRow(*page, page->height / 2), expected);
    // pdftoppm rounds a page a hair over the dots up to one more pixel.
    EXPECT_NEAR(page->width, static_cast<int>(modules.size()) * 6 + 2 * 60, 1);
}

struct FontCase {
    const char* name;
    std::vector<std::string> fontArgs;
    std::string expected;  // the embedded font's family, spaces left out
};

class PdfFontEmbedding : public ScratchFolderTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(PdfFontEmbedding, TheTextLineFontIsEmbedded) {
    const FontCase& c = GetParam();
    std::string expected = c.expected.empty() ? withoutSpaces(bestSansSerifFamily()) : c.expected;
    if (!c.expected.empty() && !fontFamilyInstalled("DejaVu Serif")) GTEST_SKIP() << "no DejaVu Serif";
    std::vector<std::string> args = {"-o", pathOf("t.pdf")};
    args.insert(args.end(), c.fontArgs.begin(), c.fontArgs.end());
    args.push_back("Lot 42");
    ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<PdfFont> fonts = pdfFonts(pathOf("t.pdf"));
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_TRUE(fonts[0].embedded);
    EXPECT_EQ(fonts[0].name, expected);
}

// The default family and unknown ones fall back to the generic sans-serif
// family, as the bitmap's text does.
const FontCase kFontCases[] = {
    {"NamedFamily", {"--font", "DejaVu Serif"}, "DejaVuSerif"},
    {"UnknownFamily", {"--font", "No Such Family"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Families, PdfFontEmbedding, ::testing::ValuesIn(kFontCases),
                         [](const ::testing::TestParamInfo<FontCase>& test) { return std::string(test.param.name); });

// The document names its maker as -V does, through the PDF module the
// tool loads.
TEST_F(PdfOutput, CreatorIsTheVersionTheToolShows) {
    const ToolRun version = runTool({"-V"});
    ASSERT_EQ(version.exitCode, 0);
    ASSERT_EQ(runTool({"-o", pathOf("s.pdf"), "Lot 42"}).exitCode, 0);
    const ToolRun info = runProgram({"pdfinfo", pathOf("s.pdf")});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    std::string creator;
    for (const std::string& line : linesOf(info.out)) {
        if (line.rfind("Creator:", 0) == 0) creator = line.substr(line.find_first_not_of(' ', 8));
    }
    ASSERT_EQ(linesOf(version.out).size(), 1u) << version.out;
    EXPECT_EQ(creator, linesOf(version.out)[0]);
    EXPECT_EQ(creator, "kvra2 " KVRA2_VERSION_STRING);
}

TEST_F(PdfOutput, NoTextLineNoFont) {
    ASSERT_EQ(runTool({"-o", pathOf("n.pdf"), "--no-text"}).exitCode, 0);
    EXPECT_TRUE(pdfFonts(pathOf("n.pdf")).empty());
}

TEST_F(PdfOutput, UnwritableTargetIsOneLineAndNoFile) {
    ToolRun run = runTool({"-o", pathOf("missing/x.pdf")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_TRUE(entries().empty());
}

// PDF readers take pages of up to 200 inches a side.
TEST_F(PdfOutput, PageBeyondWhatReadersTakeIsRefused) {
    ToolRun run = runTool({"-o", pathOf("x.pdf"), "--exact", "--module-width", "100"});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("a PDF page is at most 5080 mm a side"), std::string::npos) << run.err;
    EXPECT_TRUE(entries().empty());
}

}  // namespace
