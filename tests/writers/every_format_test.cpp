// One label, every format: each label of the table written as PNG and as
// every other format, each file rasterised by its real consumer at the
// label's resolution, reads in ZXing as the PNG does, and every row across
// the bars, with one clear row above and below them, has the PNG's bar
// edges to the dot. A row per label, a column per consumer: a new label or
// consumer is one line.
#include "consumer_render.h"
#include "decoders.h"
#include "image_files.h"
#include "pdf_pages.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Label {
    const char* name;
    std::vector<std::string> data;     // the data and what encodes it
    std::vector<std::string> options;  // the layout
    int dpi;
    int rotation;
};

const Label kLabels[] = {
    {"Plain", {"Order 4711 A"}, {"--module-width", "0.33", "--bar-height", "15"}, 300, 0},
    {"Digits", {"00106141411234567897"}, {"--module-width", "0.25"}, 300, 0},
    {"Latin1", {"Lot 4711-\xC3\x84gypten"}, {}, 300, 0},
    {"ControlEscape", {"Hello~013World"}, {}, 300, 0},
    {"TildeEscape", {"A^B~126C>D"}, {"--module-width", "0.33"}, 300, 0},
    {"Gs1Short", {"--gs1", "(01)09501101530003"}, {}, 300, 0},
    {"Gs1Long", {"--gs1", "(01)09501101530003(10)AB-123(17)261231(21)12345"}, {"--module-width", "0.33"}, 300, 0},
    {"Gs1Narrow", {"--gs1", "(00)106141411234567897"}, {"--module-width", "0.25"}, 300, 0},
    {"Turned90", {"Order 4711 A"}, {"--module-width", "0.33"}, 300, 90},
    {"Turned180", {"--gs1", "(01)09501101530003(10)AB-123"}, {}, 300, 180},
    {"Turned270", {"Lot 4711-\xC3\x84gypten"}, {"--module-width", "0.25"}, 300, 270},
    {"At203Dpi", {"Order 4711 A"}, {"--module-width", "0.33"}, 203, 0},
    {"At600Dpi", {"--gs1", "(01)09501101530003(17)261231(10)AB12"}, {"--module-width", "0.25"}, 600, 90},
};

enum class Consumer { Pbm, Rsvg, Chromium, Poppler, GhostscriptPdf, GhostscriptEps, GhostscriptPs, ZplRenderer };

const Consumer kConsumers[] = {Consumer::Pbm,           Consumer::Rsvg,           Consumer::Chromium,
                               Consumer::Poppler,       Consumer::GhostscriptPdf, Consumer::GhostscriptEps,
                               Consumer::GhostscriptPs, Consumer::ZplRenderer};

const char* nameOf(Consumer consumer) {
    switch (consumer) {
    case Consumer::Pbm: return "Pbm";
    case Consumer::Rsvg: return "SvgRsvg";
    case Consumer::Chromium: return "SvgChromium";
    case Consumer::Poppler: return "PdfPdftoppm";
    case Consumer::GhostscriptPdf: return "PdfGhostscript";
    case Consumer::GhostscriptEps: return "EpsGhostscript";
    case Consumer::GhostscriptPs: return "PsGhostscript";
    case Consumer::ZplRenderer: return "ZplRenderer";
    }
    return "";
}

const char* extensionOf(Consumer consumer) {
    switch (consumer) {
    case Consumer::Pbm: return "pbm";
    case Consumer::Rsvg:
    case Consumer::Chromium: return "svg";
    case Consumer::Poppler:
    case Consumer::GhostscriptPdf: return "pdf";
    case Consumer::GhostscriptEps: return "eps";
    case Consumer::GhostscriptPs: return "ps";
    case Consumer::ZplRenderer: return "zpl";
    }
    return "";
}

// What the format needs to be written in the PNG's dots.
std::vector<std::string> formatOptions(Consumer consumer) {
    switch (consumer) {
    case Consumer::Rsvg:
    case Consumer::Chromium: return {"--snap"};
    // The graphic field: native ZPL is drawn by the printer's own encoder.
    case Consumer::ZplRenderer: return {"--zpl", "z64"};
    default: return {};
    }
}

std::optional<GreyImage> ghostscript(const std::string& file, int dpi, bool eps) {
    const std::string png = file + ".gs.png";
    std::vector<std::string> argv = {"gs",
                                     "-q",
                                     "-dSAFER",
                                     "-dBATCH",
                                     "-dNOPAUSE",
                                     "-sDEVICE=pnggray",
                                     "-r" + std::to_string(dpi),
                                     "-sOutputFile=" + png,
                                     file};
    if (eps) argv.insert(argv.end() - 1, "-dEPSCrop");
    if (runProgram(argv).exitCode != 0) return std::nullopt;
    std::optional<PngFile> read = readPng(fileContents(png));
    if (!read) return std::nullopt;
    return read->image;
}

// The consumer's raster of file, for a label the PNG drew width x height.
std::optional<GreyImage> consumed(Consumer consumer, const std::string& file, int dpi, int width, int height) {
    switch (consumer) {
    case Consumer::Pbm: return readPbm(fileContents(file));
    case Consumer::Rsvg: return renderSvg(SvgRenderer::Rsvg, file, dpi, width, height);
    case Consumer::Chromium: return renderSvg(SvgRenderer::Chromium, file, dpi, width, height);
    case Consumer::Poppler: return renderPdfPage(file, dpi);
    case Consumer::GhostscriptPdf: return ghostscript(file, dpi, false);
    case Consumer::GhostscriptEps: return ghostscript(file, dpi, true);
    case Consumer::GhostscriptPs: return ghostscript(file, dpi, false);
    case Consumer::ZplRenderer: {
        const int dotsPerMm = static_cast<int>(std::lround(dpi / 25.4));
        return renderZpl(file, static_cast<double>(width) / dotsPerMm, static_cast<double>(height) / dotsPerMm,
                         dotsPerMm);
    }
    }
    return std::nullopt;
}

// The width x height of image from its upper-left corner, or from its
// lower-left one: a PostScript page is whole points, the label at its foot.
GreyImage cropped(const GreyImage& image, int width, int height, bool fromFoot) {
    GreyImage part;
    part.width = width;
    part.height = height;
    const int top = fromFoot ? image.height - height : 0;
    for (int y = 0; y < height; ++y) {
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(top + y) * image.width;
        part.pixels.insert(part.pixels.end(), row, row + width);
    }
    return part;
}

// The image turned back upright from degrees clockwise.
GreyImage upright(const GreyImage& image, int degrees) { return turned(image, (360 - degrees) % 360); }

// Where a row turns from light to dark or back (below middle grey is dark).
std::vector<int> edgesOfRow(const GreyImage& image, int y) {
    std::vector<int> edges;
    bool dark = false;
    for (int x = 0; x < image.width; ++x) {
        const bool here = image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128;
        if (here != dark) edges.push_back(x);
        dark = here;
    }
    return edges;
}

struct Band {
    int top;
    int bottom;  // past the last row
};

// The rows with the same edges as the row a third of the way down, which
// in every label of the table crosses the bars.
Band barBand(const GreyImage& image) {
    const int middle = image.height / 3;
    const std::vector<int> edges = edgesOfRow(image, middle);
    Band band{middle, middle + 1};
    while (band.top > 0 && edgesOfRow(image, band.top - 1) == edges) --band.top;
    while (band.bottom < image.height && edgesOfRow(image, band.bottom) == edges) ++band.bottom;
    return band;
}

struct Cell {
    Label label;
    Consumer consumer;
};

void PrintTo(const Cell& cell, std::ostream* os) { *os << cell.label.name << " by " << nameOf(cell.consumer); }

std::vector<Cell> table() {
    std::vector<Cell> cells;
    for (const Label& label : kLabels) {
        for (Consumer consumer : kConsumers) cells.push_back({label, consumer});
    }
    return cells;
}

class EveryFormat : public ScratchFolderTest, public ::testing::WithParamInterface<Cell> {
protected:
    bool write(const std::string& file, const std::vector<std::string>& extra) {
        const Label& label = GetParam().label;
        std::vector<std::string> args = {
            "-o", file, "--dpi", std::to_string(label.dpi), "--rotate", std::to_string(label.rotation)};
        args.insert(args.end(), label.options.begin(), label.options.end());
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), label.data.begin(), label.data.end());
        ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.exitCode == 0;
    }
};

TEST_P(EveryFormat, ReadsAsThePngWithItsBarEdgesToTheDot) {
    const Label& label = GetParam().label;
    const Consumer consumer = GetParam().consumer;
    ASSERT_TRUE(write(pathOf("l.png"), {}));
    std::optional<PngFile> png = readPng(fileContents(pathOf("l.png")));
    ASSERT_TRUE(png);
    const std::string file = pathOf(std::string("l.") + extensionOf(consumer));
    ASSERT_TRUE(write(file, formatOptions(consumer)));
    std::optional<GreyImage> page = consumed(consumer, file, label.dpi, png->image.width, png->image.height);
    ASSERT_TRUE(page) << nameOf(consumer) << " drew nothing";
    // Exactly the PNG's size, but where the page is the consumer's own: a
    // PostScript page of whole points, Chromium's window, the ZPL
    // renderer's label.
    const bool ownPage =
        consumer == Consumer::GhostscriptPs || consumer == Consumer::Chromium || consumer == Consumer::ZplRenderer;
    if (ownPage) {
        ASSERT_GE(page->width, png->image.width);
        ASSERT_GE(page->height, png->image.height);
    } else {
        ASSERT_EQ(page->width, png->image.width);
        ASSERT_EQ(page->height, png->image.height);
    }
    const GreyImage reference = upright(png->image, label.rotation);
    const GreyImage drawn = upright(
        cropped(*page, png->image.width, png->image.height, consumer == Consumer::GhostscriptPs), label.rotation);

    const DecodedSymbol expected = decodeWithZXing(reference);
    ASSERT_TRUE(expected.found);
    const DecodedSymbol read = decodeWithZXing(drawn);
    EXPECT_TRUE(read.found);
    EXPECT_EQ(read.bytes, expected.bytes);
    EXPECT_EQ(read.symbologyIdentifier, expected.symbologyIdentifier);

    // The module string, from the PNG's bars and from the consumer's.
    std::vector<std::string> patternArgs = {"--pattern"};
    patternArgs.insert(patternArgs.end(), label.data.begin(), label.data.end());
    ToolRun pattern = runTool(patternArgs);
    const std::string modules = pattern.out.substr(0, pattern.out.find('\n'));
    const Band band = barBand(reference);
    const std::vector<int> edges = edgesOfRow(reference, band.top);
    ASSERT_FALSE(edges.empty());
    // The narrowest bar or space is one module.
    int dotsPerModule = reference.width;
    for (std::size_t i = 1; i < edges.size(); ++i) dotsPerModule = std::min(dotsPerModule, edges[i] - edges[i - 1]);
    EXPECT_EQ(modulesOfRow(reference, band.top, dotsPerModule), modules);
    EXPECT_EQ(modulesOfRow(drawn, (band.top + band.bottom) / 2, dotsPerModule), modules);

    // Every row of the bars, and the clear row above and below them.
    int differing = 0;
    for (int y = std::max(0, band.top - 1); y < std::min(reference.height, band.bottom + 1); ++y) {
        if (edgesOfRow(drawn, y) != edgesOfRow(reference, y)) {
            if (differing++ < 3) ADD_FAILURE() << "row " << y << " of the bars' " << band.top << " to " << band.bottom;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryFormat, ::testing::ValuesIn(table()), [](const auto& test) {
    return std::string(test.param.label.name) + "_" + nameOf(test.param.consumer);
});

}  // namespace
