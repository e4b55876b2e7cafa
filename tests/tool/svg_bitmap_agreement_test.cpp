// The SVG writer and the bitmap renderer draw from one description: every
// bar edge of the SVG, in millimetres, is the description's, and the
// bitmap's black columns lie on the same edges to the half pixel.
#include "core/kvra2_core.h"
#include "gdiplus.h"
#include "writers/svg_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace kvra2;

namespace {

struct Edge {
    double left;
    double right;
};

struct AgreementCase {
    const char* data;
    bool gs1;
    float moduleWidth;
    float marginX;
    float dpi;  // from 300 up, so that edges are not blended
};

const AgreementCase kCases[] = {
    {"Code 128", false, 0.5f, 5.0f, 300},
    {"Lot 42", false, 0.33f, 2.5f, 600},
    {"1234567890", false, 0.254f, 3.3f, 300},
    {"ab~009CD~999ef", false, 0.19f, 1.0f, 1200},
    {"(01)09501101530003(10)AB-123", true, 0.495f, 4.95f, 300},
    {"(00)106141411234567897", true, 1.016f, 10.16f, 600},
};

SymbolDescription describe(const AgreementCase& c) {
    SymbolRequest request = kDefaultSymbolRequest;
    EXPECT_TRUE(setRequestData(request, c.data));
    request.gs1 = c.gs1;
    request.geometry.moduleWidth = c.moduleWidth;
    request.geometry.marginX = c.marginX;
    request.textLine.shown = false;
    return describeSymbol(request);
}

std::vector<Edge> describedBars(const SymbolDescription& symbol) {
    std::vector<Edge> edges;
    forEachBar(symbol, [&](const BarRun& bar) { edges.push_back({bar.x, static_cast<double>(bar.x) + bar.width}); });
    return edges;
}

// The bars of the SVG: every rectangle inside the group.
std::vector<Edge> svgBars(const std::string& svg) {
    std::vector<Edge> edges;
    std::string group = svg.substr(svg.find("<g "), svg.find("</g>") - svg.find("<g "));
    std::regex rect("<rect x=\"([^\"]+)\" y=\"[^\"]+\" width=\"([^\"]+)\"");
    for (std::sregex_iterator it(group.begin(), group.end(), rect), end; it != end; ++it) {
        float x = std::stof((*it)[1]);
        float width = std::stof((*it)[2]);
        edges.push_back({x, static_cast<double>(x) + width});
    }
    return edges;
}

// Runs of black pixels along the middle row of the bars, in pixels.
std::vector<std::pair<int, int>> blackColumns(Gdiplus::Bitmap& bitmap, int row) {
    Gdiplus::Rect whole(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
    Gdiplus::BitmapData data{};
    EXPECT_EQ(bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data), Gdiplus::Ok);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) +
                                                                static_cast<std::ptrdiff_t>(row) * data.Stride);
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < static_cast<int>(data.Width);) {
        if (pixels[x] != 0xFF000000u) {
            ++x;
            continue;
        }
        int start = x;
        while (x < static_cast<int>(data.Width) && pixels[x] == 0xFF000000u) ++x;
        runs.emplace_back(start, x);
    }
    bitmap.UnlockBits(&data);
    return runs;
}

class SvgBitmapAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(SvgBitmapAgreement, EveryBarEdgeIsTheDescriptions) {
    const AgreementCase& c = GetParam();
    SymbolDescription symbol = describe(c);
    ASSERT_TRUE(symbol.modules);
    std::vector<Edge> described = describedBars(symbol);

    std::vector<Edge> svg = svgBars(svgDocument(symbol));
    ASSERT_EQ(svg.size(), described.size());
    for (std::size_t i = 0; i < svg.size(); ++i) {
        // Written to a hundred-thousandth of a millimetre, without the sums' float noise.
        EXPECT_NEAR(svg[i].left, described[i].left, 1e-5) << "bar " << i;
        EXPECT_NEAR(svg[i].right, described[i].right, 1e-5) << "bar " << i;
    }

    std::unique_ptr<Gdiplus::Bitmap> bitmap(renderSymbolBitmap(symbol, c.dpi));
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    PixelSize size = pixelSizeAt(symbol, c.dpi);
    int row = static_cast<int>((symbol.geometry.marginY + symbol.geometry.barHeight / 2) * size.pixelsPerMm);
    std::vector<std::pair<int, int>> columns = blackColumns(*bitmap, row);
    ASSERT_EQ(columns.size(), described.size());
    // A pixel is black when its centre lies on the bar.
    const double halfPixel = 0.5 / size.pixelsPerMm + 1e-6;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_NEAR(columns[i].first / size.pixelsPerMm, described[i].left, halfPixel) << "bar " << i;
        EXPECT_NEAR(columns[i].second / size.pixelsPerMm, described[i].right, halfPixel) << "bar " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, SvgBitmapAgreement, ::testing::ValuesIn(kCases));

}  // namespace
