// Rows the drawing makes alike are read once: the PNG, PBM and ZPL graphic
// files and kvra2_symbol_pixels' rows are byte for byte those written from
// every row of the bitmap, and the rows said to be alike are, on labels
// of every layout, turn, resolution, colour and text.
#include "api/api_objects.h"
#include "gdiplus.h"
#include "label/label.h"
#include "writers/bit_rows.h"
#include "writers/pbm_output.h"
#include "writers/png_output.h"
#include "writers/zpl_output.h"

#include <gtest/gtest.h>
#include <kvra2/symbol.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kvra2;

struct AlikeCase {
    const char* name;
    LabelRequest request;
};

LabelRequest labelOf(const char* data, float dpi) {
    LabelRequest request;
    request.data = data;
    request.dpi = dpi;
    return request;
}

template <typename Change>
LabelRequest changed(LabelRequest request, Change change) {
    change(request);
    return request;
}

std::vector<AlikeCase> cases() {
    const LabelRequest plain = labelOf("Kvra2 123456", 300);
    const LabelRequest gs1 =
        changed(labelOf("(01)09501101530003(10)LOT42", 300), [](LabelRequest& r) { r.gs1 = true; });
    return {
        {"Plain300", plain},
        {"Plain96", changed(plain, [](LabelRequest& r) { r.dpi = 96; })},
        {"Plain203", changed(plain, [](LabelRequest& r) { r.dpi = 203; })},
        {"Plain600", changed(plain, [](LabelRequest& r) { r.dpi = 600; })},
        {"Plain1200", changed(plain, [](LabelRequest& r) { r.dpi = 1200; })},
        {"NoText", changed(plain, [](LabelRequest& r) { r.textShown = false; })},
        {"NoText96", changed(plain, [](LabelRequest& r) { r.textShown = false, r.dpi = 96; })},
        {"Bold", changed(plain, [](LabelRequest& r) { r.boldText = true; })},
        {"NamedFont", changed(plain, [](LabelRequest& r) { r.font = "DejaVu Serif"; })},
        {"Gs1", gs1},
        {"Gs1At203", changed(gs1, [](LabelRequest& r) { r.dpi = 203; })},
        {"Turned90", changed(plain, [](LabelRequest& r) { r.rotation = 90; })},
        {"Turned180", changed(plain, [](LabelRequest& r) { r.rotation = 180; })},
        {"Turned180At96", changed(plain, [](LabelRequest& r) { r.rotation = 180, r.dpi = 96; })},
        {"Turned270", changed(plain, [](LabelRequest& r) { r.rotation = 270; })},
        {"BarWidthReduction", changed(plain,
                                      [](LabelRequest& r) {
                                          r.barWidthReduction = DotLength{2, true};
                                      })},
        {"Exact96", changed(plain, [](LabelRequest& r) { r.layout = LayoutMode::Exact, r.dpi = 96; })},
        {"Exact150Margins",
         changed(plain, [](LabelRequest& r) { r.layout = LayoutMode::Exact, r.dpi = 150, r.marginY = 1.3f; })},
        {"Exact300", changed(plain, [](LabelRequest& r) { r.layout = LayoutMode::Exact, r.moduleWidth = 0.33f; })},
        {"WholeDots", changed(plain, [](LabelRequest& r) { r.layout = LayoutMode::WholeDots, r.dpi = 250; })},
        {"TallMargins", changed(plain, [](LabelRequest& r) { r.marginY = 4, r.barHeight = 7.3f; })},
        {"TextOnTheBars", changed(plain, [](LabelRequest& r) { r.textGap = -2; })},
        {"TextFarBelow", changed(plain, [](LabelRequest& r) { r.textGap = 5; })},
        {"Coloured", changed(plain, [](LabelRequest& r) { r.foreground = 0xFF102080u, r.background = 0xFFFFF0C0u; })},
        {"TransparentGround", changed(plain, [](LabelRequest& r) { r.background = 0x00FFFFFFu; })},
        {"ColouredExact96",
         changed(plain, [](LabelRequest& r) { r.layout = LayoutMode::Exact, r.dpi = 96, r.foreground = 0xC0102080u; })},
    };
}

bool bilevel(const LabelRequest& request) { return !request.foreground && !request.background; }

// A file written by write into memory.
template <typename Write>
std::string written(Write write) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    const bool ok = write(out);
    std::fclose(out);
    std::string file(bytes, size);
    std::free(bytes);
    EXPECT_TRUE(ok);
    return file;
}

std::vector<std::uint32_t> everyPixel(Gdiplus::Bitmap& bitmap) {
    Gdiplus::BitmapData data{};
    EXPECT_EQ(bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data), Gdiplus::Ok);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(data.Width) * data.Height);
    for (UINT y = 0; y < data.Height; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * data.Width],
                    static_cast<const unsigned char*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    static_cast<std::size_t>(data.Width) * 4);
    }
    bitmap.UnlockBits(&data);
    return pixels;
}

class AlikeRowsTest : public testing::TestWithParam<AlikeCase> {
protected:
    // The label laid out for format, its bitmap and alike rows; false
    // when the format cannot hold the label.
    bool make(OutputFormat format) {
        request_ = GetParam().request;
        request_.format = format;
        Diagnostics findings;
        const Status made = makeLabel(request_, label_, findings);
        if (made == Status::Geometry && format != OutputFormat::Png) return false;
        EXPECT_EQ(made, Status::Ok);
        EXPECT_EQ(labelBitmap(label_, format, bitmap_, findings, &alike_), Status::Ok);
        return bitmap_ != nullptr;
    }

    // The file through the alike rows, and the file from every row.
    void expectSameFile(OutputFormat format, ZplForm form = ZplForm::GraphicHex) {
        if (!make(format)) return;
        request_.zplForm = form;
        label_.request.zplForm = form;
        Diagnostics findings;
        const std::string fast =
            written([&](std::FILE* out) { return writeLabel(label_, format, out, findings) == Status::Ok; });
        WriteError error;
        const std::string everyRow = written([&](std::FILE* out) {
            switch (format) {
            case OutputFormat::Pbm: return writePbm(*bitmap_, out, error);
            case OutputFormat::Zpl: return writeZpl(*bitmap_, form, request_.zplPlacement, out, error);
            default: return writePng(*bitmap_, out, error);
            }
        });
        EXPECT_FALSE(fast.empty());
        EXPECT_TRUE(fast == everyRow) << fast.size() << " bytes against " << everyRow.size();
    }

    LabelRequest request_;
    Label label_;
    std::unique_ptr<Gdiplus::Bitmap> bitmap_;
    AlikeRows alike_;
};

TEST_P(AlikeRowsTest, RowsSaidAlikeAreAlike) {
    ASSERT_TRUE(make(OutputFormat::Png));
    const std::vector<std::uint32_t> pixels = everyPixel(*bitmap_);
    const std::size_t width = bitmap_->GetWidth();
    int alikeRows = 0;
    for (int i = 0; i < alike_.count; ++i) {
        const RowSpan& span = alike_.spans[i];
        ASSERT_LE(span.end, static_cast<int>(bitmap_->GetHeight()));
        for (int y = span.first + 1; y < span.end; ++y) {
            ++alikeRows;
            ASSERT_EQ(std::memcmp(&pixels[y * width], &pixels[span.first * width], width * 4), 0)
                << "row " << y << " of span " << span.first << "-" << span.end;
        }
    }
    // The bars' rows at least, unless a quarter turn made columns of them.
    if (request_.rotation % 180 == 0) {
        EXPECT_GT(alikeRows, static_cast<int>(bitmap_->GetHeight()) / 3);
    }
}

TEST_P(AlikeRowsTest, PngIsTheFileOfEveryRow) { expectSameFile(OutputFormat::Png); }

TEST_P(AlikeRowsTest, PbmAndZplGraphicsAreTheFilesOfEveryRow) {
    if (!bilevel(GetParam().request)) GTEST_SKIP() << "bilevel formats hold black on white";
    expectSameFile(OutputFormat::Pbm);
    const float dpi = GetParam().request.dpi;
    if (dpi != 203 && dpi != 300 && dpi != 600) return;
    expectSameFile(OutputFormat::Zpl, ZplForm::GraphicHex);
    expectSameFile(OutputFormat::Zpl, ZplForm::GraphicZ64);
}

TEST_P(AlikeRowsTest, PixelCallGivesEveryPixelsGreyAndBit) {
    ASSERT_TRUE(make(OutputFormat::Png));
    const std::vector<std::uint32_t> pixels = everyPixel(*bitmap_);
    const std::size_t width = bitmap_->GetWidth();
    const std::size_t height = bitmap_->GetHeight();
    kvra2_symbol symbol{std::move(label_), {}};
    std::vector<unsigned char> grey(width * height);
    ASSERT_EQ(kvra2_symbol_pixels(&symbol, KVRA2_PIXELS_GREY8, grey.data(), width, grey.size(), nullptr), 0);
    const std::size_t bitRow = (width + 7) / 8;
    std::vector<unsigned char> bits(bitRow * height);
    ASSERT_EQ(kvra2_symbol_pixels(&symbol, KVRA2_PIXELS_BILEVEL, bits.data(), bitRow, bits.size(), nullptr), 0);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[y * width + x];
            ASSERT_EQ(grey[y * width + x], (luminanceOnPaper(pixel) + 500) / 1000) << x << "," << y;
            const bool dark = (bits[y * bitRow + x / 8] >> (7 - x % 8) & 1) != 0;
            ASSERT_EQ(dark, isDarkOnPaper(pixel)) << x << "," << y;
        }
        for (std::size_t x = width; x < bitRow * 8; ++x) ASSERT_EQ(bits[y * bitRow + x / 8] >> (7 - x % 8) & 1, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, AlikeRowsTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<AlikeCase>& each) { return std::string(each.param.name); });

}  // namespace
