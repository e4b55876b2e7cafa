// kvra2_symbol_pixels: each layout holds the pixels of the label's PNG, in
// rows stride bytes apart, and writes nothing beyond them.
#include "api_handles.h"
#include "image_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kUntouched = 0xA5;
constexpr std::size_t kPadding = 5;  // bytes after each row's pixels

struct PixelCase {
    const char* name;
    std::uint32_t bars;
    std::uint32_t ground;
    int rotation;
    // An exact layout's bitmap covers millimetres that are no whole pixels.
    float exactModuleMm = 0;
};

const PixelCase kPixelCases[] = {
    {"BlackOnWhite", 0xFF000000u, 0xFFFFFFFFu, 0},          {"Coloured", 0xFF102080u, 0xFFFFF0C0u, 0},
    {"TransparentGround", 0xFF000000u, 0x00FFFFFFu, 0},     {"Turned90", 0xFF000000u, 0xFFFFFFFFu, 90},
    {"Turned270Coloured", 0xFF102080u, 0xFFFFF0C0u, 270},   {"Exact", 0xFF000000u, 0xFFFFFFFFu, 0, 0.33f},
    {"ExactTurned90", 0xFF000000u, 0xFFFFFFFFu, 90, 0.27f},
};

constexpr int kLayouts[] = {KVRA2_PIXELS_BILEVEL, KVRA2_PIXELS_GREY8, KVRA2_PIXELS_ARGB32};

const char* layoutName(int layout) {
    switch (layout) {
    case KVRA2_PIXELS_BILEVEL: return "Bilevel";
    case KVRA2_PIXELS_GREY8: return "Grey8";
    default: return "Argb32";
    }
}

std::size_t rowBytes(int layout, int width) {
    const auto w = static_cast<std::size_t>(width);
    return layout == KVRA2_PIXELS_BILEVEL ? (w + 7) / 8 : layout == KVRA2_PIXELS_GREY8 ? w : w * 4;
}

// 0 black to 255 white, the pixel laid on white paper.
unsigned greyOnPaper(std::uint32_t argb) {
    unsigned alpha = argb >> 24;
    unsigned luminance = ((argb >> 16) & 0xff) * 299 + ((argb >> 8) & 0xff) * 587 + (argb & 0xff) * 114;
    return ((luminance * alpha + 255000u * (255 - alpha)) / 255 + 500) / 1000;
}

Symbol symbolOf(const PixelCase& c) {
    Request request = requestFor({"Code 128", false, 300, KVRA2_FORMAT_PNG, c.rotation});
    if (!request) return nullptr;
    EXPECT_EQ(kvra2_request_set_colours(request.get(), c.bars, c.ground), KVRA2_OK);
    if (c.exactModuleMm > 0) {
        EXPECT_EQ(kvra2_request_set_layout(request.get(), KVRA2_LAYOUT_EXACT), KVRA2_OK);
        EXPECT_EQ(kvra2_request_set_module_width(request.get(), c.exactModuleMm), KVRA2_OK);
    }
    MadeSymbol made = symbolFor(request.get());
    EXPECT_EQ(made.status, KVRA2_OK) << kvra2_status_text(made.status);
    return std::move(made.symbol);
}

kvra2_description describedAs(const kvra2_symbol* symbol) {
    kvra2_description description{};
    EXPECT_EQ(kvra2_symbol_describe(symbol, &description), KVRA2_OK);
    return description;
}

class PixelLayouts : public ::testing::TestWithParam<std::tuple<PixelCase, int>> {};

TEST_P(PixelLayouts, AgreeWithThePngAndLeaveThePaddingAlone) {
    const PixelCase& c = std::get<0>(GetParam());
    const int layout = std::get<1>(GetParam());
    Symbol symbol = symbolOf(c);
    ASSERT_TRUE(symbol);
    const kvra2_description d = describedAs(symbol.get());
    WrittenFile png = writeToMemory(symbol.get(), KVRA2_FORMAT_PNG);
    ASSERT_EQ(png.status, KVRA2_OK);
    std::optional<PngPixels> expected = readPngPixels(png.bytes);
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->width, d.width_px);
    ASSERT_EQ(expected->height, d.height_px);

    const std::size_t used = rowBytes(layout, d.width_px);
    const std::size_t stride = used + kPadding;
    std::vector<unsigned char> buffer(stride * static_cast<std::size_t>(d.height_px) + kPadding, kUntouched);
    ASSERT_EQ(kvra2_symbol_pixels(symbol.get(), layout, buffer.data(), stride, buffer.size(), nullptr), KVRA2_OK);

    std::size_t wrong = 0;
    for (int y = 0; y < d.height_px; ++y) {
        const unsigned char* row = buffer.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < d.width_px; ++x) {
            const std::uint32_t want = expected->argb[static_cast<std::size_t>(y) * d.width_px + x];
            bool same = false;
            if (layout == KVRA2_PIXELS_BILEVEL) {
                const bool dark = (row[x / 8] >> (7 - x % 8)) & 1;
                same = dark == (greyOnPaper(want) < 128);
            } else if (layout == KVRA2_PIXELS_GREY8) {
                same = row[x] == greyOnPaper(want);
            } else {
                std::uint32_t got = 0;
                std::memcpy(&got, row + static_cast<std::size_t>(x) * 4, 4);
                // A fully transparent pixel has no colour to compare.
                same = (want >> 24) == 0 ? (got >> 24) == 0 : got == want;
            }
            if (!same) ++wrong;
        }
        if (layout == KVRA2_PIXELS_BILEVEL && d.width_px % 8 != 0) {
            const unsigned spare = 0xFFu >> (d.width_px % 8);
            EXPECT_EQ(row[used - 1] & spare, 0u) << "padding bits of row " << y;
        }
        for (std::size_t i = used; i < stride; ++i) ASSERT_EQ(row[i], kUntouched) << "stride padding of row " << y;
    }
    EXPECT_EQ(wrong, 0u) << "pixels unlike the PNG's, of " << d.width_px * d.height_px;
    for (std::size_t i = stride * static_cast<std::size_t>(d.height_px); i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], kUntouched) << "after the last row";
    }
}

std::string pixelName(const ::testing::TestParamInfo<std::tuple<PixelCase, int>>& info) {
    return std::string(std::get<0>(info.param).name) + layoutName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Labels, PixelLayouts,
                         ::testing::Combine(::testing::ValuesIn(kPixelCases), ::testing::ValuesIn(kLayouts)),
                         pixelName);

class PixelBuffer : public ::testing::TestWithParam<int> {};

// A stride or size too small, by one byte or by wrapping when multiplied
// out, is refused before anything is written; a size no buffer can have is
// an argument error; exactly the rows' bytes (no padding after the last)
// are enough. Guard bytes on both sides show any write outside the rows.
TEST_P(PixelBuffer, TooSmallIsABufferErrorAndWritesNothing) {
    const int layout = GetParam();
    Symbol symbol = symbolOf(kPixelCases[0]);
    ASSERT_TRUE(symbol);
    const kvra2_description d = describedAs(symbol.get());
    const std::size_t used = rowBytes(layout, d.width_px);
    const std::size_t rows = static_cast<std::size_t>(d.height_px);
    ASSERT_GT(rows, 2u);
    const std::size_t stride = used + kPadding;
    const std::size_t exact = stride * (rows - 1) + used;
    constexpr std::size_t kMost = SIZE_MAX;
    constexpr std::size_t kHalf = std::size_t{1} << 63;
    constexpr auto kLargestObject = static_cast<std::size_t>(PTRDIFF_MAX);
    // stride × (rows - 1) is 2^64 and a few bytes: a few bytes once wrapped.
    const std::size_t wrapping = kMost / (rows - 1) + 1;
    struct Size {
        const char* name;
        std::size_t stride, size;
        int status;
    };
    for (const Size& s : {
             Size{"stride one short", used - 1, stride * rows, KVRA2_ERROR_BUFFER},
             Size{"stride zero", 0, stride * rows, KVRA2_ERROR_BUFFER},
             Size{"stride SIZE_MAX", kMost, 1000, KVRA2_ERROR_BUFFER},
             Size{"stride SIZE_MAX, size SIZE_MAX", kMost, kMost, KVRA2_ERROR_ARGUMENT},
             Size{"stride 2^63", kHalf, 1000, KVRA2_ERROR_BUFFER},
             Size{"stride PTRDIFF_MAX", kLargestObject, kLargestObject, KVRA2_ERROR_BUFFER},
             Size{"stride wrapping to a few bytes", wrapping, exact, KVRA2_ERROR_BUFFER},
             Size{"size one short", stride, exact - 1, KVRA2_ERROR_BUFFER},
             Size{"no size", stride, 0, KVRA2_ERROR_BUFFER},
             Size{"size SIZE_MAX", stride, kMost, KVRA2_ERROR_ARGUMENT},
             Size{"size 2^63", stride, kHalf, KVRA2_ERROR_ARGUMENT},
             Size{"size PTRDIFF_MAX", stride, kLargestObject, KVRA2_OK},
             Size{"exact", stride, exact, KVRA2_OK},
             Size{"unpadded", used, used * rows, KVRA2_OK},
         }) {
        SCOPED_TRACE(s.name);
        constexpr std::size_t kGuard = 1 << 16;
        std::vector<unsigned char> buffer(kGuard + stride * rows + kGuard, kUntouched);
        unsigned char* rowsStart = buffer.data() + kGuard;
        kvra2_findings* findings = nullptr;
        EXPECT_EQ(kvra2_symbol_pixels(symbol.get(), layout, rowsStart, s.stride, s.size, &findings), s.status);
        kvra2_findings_destroy(findings);
        const std::size_t written = s.status == KVRA2_OK ? s.stride * (rows - 1) + used : 0;
        const auto untouched = [](unsigned char byte) { return byte == kUntouched; };
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + kGuard, untouched)) << "before the buffer";
        EXPECT_TRUE(std::all_of(rowsStart + written, buffer.data() + buffer.size(), untouched)) << "past the rows";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelBuffer, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<int>& named) {
                             return std::string(layoutName(named.param));
                         });

// A quarter turn swaps the image's sides, and its pixels are the upright
// image's turned clockwise: (x, y) of w × h lands at (h-1-y, x).
TEST(PixelRotation, QuarterTurnsSwapTheSidesAndTurnThePixels) {
    auto greyOf = [](const kvra2_symbol* symbol, const kvra2_description& d) {
        std::vector<unsigned char> grey(static_cast<std::size_t>(d.width_px) * d.height_px);
        EXPECT_EQ(kvra2_symbol_pixels(symbol, KVRA2_PIXELS_GREY8, grey.data(), static_cast<std::size_t>(d.width_px),
                                      grey.size(), nullptr),
                  KVRA2_OK);
        return grey;
    };
    Symbol upright = symbolOf({"Upright", 0xFF000000u, 0xFFFFFFFFu, 0});
    ASSERT_TRUE(upright);
    const kvra2_description u = describedAs(upright.get());
    const std::vector<unsigned char> uprightGrey = greyOf(upright.get(), u);
    for (int degrees : {90, 180, 270}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        Symbol turned = symbolOf({"Turned", 0xFF000000u, 0xFFFFFFFFu, degrees});
        ASSERT_TRUE(turned);
        const kvra2_description t = describedAs(turned.get());
        const bool swapped = degrees != 180;
        EXPECT_EQ(t.width_px, swapped ? u.height_px : u.width_px);
        EXPECT_EQ(t.height_px, swapped ? u.width_px : u.height_px);
        EXPECT_EQ(t.rotation, degrees);
        EXPECT_DOUBLE_EQ(t.width_mm, u.width_mm) << "millimetres are before the turn";
        if (t.width_px * t.height_px != u.width_px * u.height_px) continue;
        const std::vector<unsigned char> turnedGrey = greyOf(turned.get(), t);
        const int w = u.width_px, h = u.height_px;
        std::size_t wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int tx = x, ty = y;
                if (degrees == 90) tx = h - 1 - y, ty = x;
                if (degrees == 180) tx = w - 1 - x, ty = h - 1 - y;
                if (degrees == 270) tx = y, ty = w - 1 - x;
                if (turnedGrey[static_cast<std::size_t>(ty) * t.width_px + tx] !=
                    uprightGrey[static_cast<std::size_t>(y) * w + x])
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}

// A vector label at a resolution no int can count the pixels of is still
// made and described in millimetres; its pixel size reads 0, and drawing it
// is a render error that writes nothing.
TEST(PixelSize, BeyondAnIntIsZeroAndDrawsNothing) {
    Request request = requestFor({"Code 128", false, 1e9f, KVRA2_FORMAT_SVG});
    ASSERT_TRUE(request);
    MadeSymbol made = symbolFor(request.get());
    ASSERT_EQ(made.status, KVRA2_OK) << kvra2_status_text(made.status);
    const kvra2_description d = describedAs(made.symbol.get());
    EXPECT_EQ(d.width_px, 0);
    EXPECT_GT(d.height_px, 0);
    EXPECT_GT(d.width_mm, 0);
    EXPECT_EQ(writeToMemory(made.symbol.get(), KVRA2_FORMAT_SVG).status, KVRA2_OK);
    std::vector<unsigned char> buffer(4096, kUntouched);
    EXPECT_EQ(kvra2_symbol_pixels(made.symbol.get(), KVRA2_PIXELS_GREY8, buffer.data(), 64, buffer.size(), nullptr),
              KVRA2_ERROR_RENDER);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), kUntouched), static_cast<std::ptrdiff_t>(buffer.size()));
}

}  // namespace
