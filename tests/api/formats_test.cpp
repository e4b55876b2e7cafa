// A host's labels in every format, written to memory and read back by each
// format's real consumer: PNG by libpng, PBM by its header and bits, SVG by
// expat, PDF drawn by pdftoppm, ZPL by its graphic field; then scanned by
// ZXing-C++ and ZBar, which must read the data as a scanner reports it.
#include "api_handles.h"
#include "decoders.h"
#include "image_files.h"
#include "pdf_pages.h"
#include "svg_document.h"
#include "zpl_label.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

struct HostLabel {
    const char* name;
    std::string data;
    bool gs1;
    float dpi;
    std::string scanned;  // as the scanners report it: GS (0x1D) between GS1 fields
};

const HostLabel kHostLabels[] = {
    {"Plain", "Code 128", false, 300, "Code 128"},
    {"PlainEscapes", "Item 4711~029Lot 42", false, 203, "Item 4711\x1dLot 42"},
    {"PlainDigits", "12345678901234567890", false, 600, "12345678901234567890"},
    {"Gs1FixedFields", "(01)09501101530003(17)260101", true, 300,
     "0109501101530003"
     "17260101"},
    {"Gs1VariableFields", "(01)09501101530003(10)AB-123(21)XYZ", true, 203,
     "0109501101530003"
     "10AB-123\x1d"
     "21XYZ"},
};

constexpr int kFormats[] = {KVRA2_FORMAT_PNG, KVRA2_FORMAT_SVG, KVRA2_FORMAT_PBM, KVRA2_FORMAT_ZPL, KVRA2_FORMAT_PDF};

// The PDF in a file of its own for poppler, removed afterwards.
std::optional<GreyImage> pdfDrawn(const std::string& pdf, int dpi) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kvra2-api-XXXXXX.pdf";
    int fd = mkstemps(&path[0], 4);
    if (fd < 0) return std::nullopt;
    close(fd);
    std::ofstream(path, std::ios::binary) << pdf;
    std::optional<GreyImage> page = renderPdfPage(path, dpi);
    std::remove(path.c_str());
    return page;
}

// The file as its consumer reads it, drawn for the scanners.
std::optional<GreyImage> consumed(int format, const std::string& bytes, float dpi) {
    switch (format) {
    case KVRA2_FORMAT_PNG: {
        std::optional<PngFile> png = readPng(bytes);
        if (!png) return std::nullopt;
        return png->image;
    }
    case KVRA2_FORMAT_PBM: return readPbm(bytes);
    case KVRA2_FORMAT_SVG: {
        std::optional<SvgSymbol> svg = parseSvg(bytes);
        if (!svg) return std::nullopt;
        return rasterise(*svg, dpi / 25.4);
    }
    case KVRA2_FORMAT_ZPL: {
        std::optional<ZplLabel> zpl = readZplLabel(bytes);
        if (!zpl) return std::nullopt;
        return zpl->image;
    }
    case KVRA2_FORMAT_PDF: return pdfDrawn(bytes, static_cast<int>(dpi));
    default: return std::nullopt;
    }
}

class HostFormats : public ::testing::TestWithParam<std::tuple<HostLabel, int>> {};

TEST_P(HostFormats, ConsumerReadsTheFileAndScannersReadTheData) {
    const HostLabel& label = std::get<0>(GetParam());
    const int format = std::get<1>(GetParam());
    Request request = requestFor({label.data, label.gs1, label.dpi, format});
    ASSERT_TRUE(request);
    // ZPL as the graphic field its reader here reads; what a printer makes
    // of native ZPL is the ZPL renderer's test.
    if (format == KVRA2_FORMAT_ZPL) {
        ASSERT_EQ(kvra2_request_set_zpl_form(request.get(), KVRA2_ZPL_GRAPHIC_HEX), KVRA2_OK);
    }
    MadeSymbol made = symbolFor(request.get());
    ASSERT_EQ(made.status, KVRA2_OK) << kvra2_status_text(made.status);
    WrittenFile file = writeToMemory(made.symbol.get(), format);
    ASSERT_EQ(file.status, KVRA2_OK) << kvra2_status_text(file.status);
    EXPECT_TRUE(file.findings.empty()) << file.findings.front().message;
    ASSERT_FALSE(file.bytes.empty());

    std::optional<GreyImage> image = consumed(format, file.bytes, label.dpi);
    ASSERT_TRUE(image) << formatName(format) << " was not read back";
    kvra2_description description{};
    ASSERT_EQ(kvra2_symbol_describe(made.symbol.get(), &description), KVRA2_OK);
    if (format != KVRA2_FORMAT_SVG) {
        // Whole dots: every raster consumer sees the described pixel size
        // (the PDF page is the same millimetres drawn at the same dpi).
        EXPECT_NEAR(image->width, description.width_px, format == KVRA2_FORMAT_PDF ? 1 : 0);
        EXPECT_NEAR(image->height, description.height_px, format == KVRA2_FORMAT_PDF ? 1 : 0);
    }

    DecodedSymbol zxing = decodeWithZXing(*image);
    ASSERT_TRUE(zxing.found) << "ZXing";
    EXPECT_EQ(zxing.bytes, label.scanned);
    EXPECT_EQ(zxing.symbologyIdentifier, label.gs1 ? "]C1" : "]C0");
    DecodedSymbol zbar = decodeWithZBar(*image);
    ASSERT_TRUE(zbar.found) << "ZBar";
    EXPECT_EQ(zbar.bytes, label.scanned);
}

std::string hostName(const ::testing::TestParamInfo<std::tuple<HostLabel, int>>& info) {
    return std::string(std::get<0>(info.param).name) + formatName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Labels, HostFormats,
                         ::testing::Combine(::testing::ValuesIn(kHostLabels), ::testing::ValuesIn(kFormats)), hostName);

class HostSvg : public ::testing::TestWithParam<HostLabel> {};

// The SVG's bars and text line are the described symbol's.
TEST_P(HostSvg, BarsAndTextAreTheDescribedOnes) {
    const HostLabel& label = GetParam();
    Request request = requestFor({label.data, label.gs1, label.dpi, KVRA2_FORMAT_SVG});
    ASSERT_TRUE(request);
    ASSERT_EQ(kvra2_request_set_svg_text(request.get(), 1), KVRA2_OK);  // the line as text, to compare
    MadeSymbol made = symbolFor(request.get());
    ASSERT_EQ(made.status, KVRA2_OK);
    std::optional<SvgSymbol> svg = parseSvg(writeToMemory(made.symbol.get(), KVRA2_FORMAT_SVG).bytes);
    ASSERT_TRUE(svg);
    kvra2_text_line line{};
    ASSERT_EQ(kvra2_symbol_text_line(made.symbol.get(), &line), KVRA2_OK);
    ASSERT_EQ(line.shown, 1);
    ASSERT_TRUE(svg->text);
    EXPECT_EQ(*svg->text, line.text);
    kvra2_description description{};
    ASSERT_EQ(kvra2_symbol_describe(made.symbol.get(), &description), KVRA2_OK);
    EXPECT_EQ(svg->bars.size(), description.bar_count);
}

INSTANTIATE_TEST_SUITE_P(Labels, HostSvg, ::testing::ValuesIn(kHostLabels),
                         [](const ::testing::TestParamInfo<HostLabel>& named) {
                             return std::string(named.param.name);
                         });

}  // namespace
