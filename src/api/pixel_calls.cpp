// kvra2_symbol_pixels: the label's bitmap copied into the caller's buffer
// in the layout it asks for. Each row the drawing made alike with the one
// above is a copy of the row already written.
#include "api/api_objects.h"
#include "api/checked_size.h"
#include "gdiplus.h"
#include "writers/bit_rows.h"
#include "writers/locked_pixels.h"

#include <kvra2/status.h>
#include <kvra2/symbol.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using kvra2::Diagnostics;
using kvra2::Status;

std::optional<std::size_t> rowBytesOf(int layout, std::size_t width) {
    switch (layout) {
    case KVRA2_PIXELS_BILEVEL: return (width + 7) / 8;
    case KVRA2_PIXELS_GREY8: return width;
    default: return kvra2::checkedProduct(width, 4);
    }
}

unsigned char greyOf(std::uint32_t argb) {
    return static_cast<unsigned char>((kvra2::luminanceOnPaper(argb) + 500) / 1000);
}

void greyRow(const std::uint32_t* pixels, std::size_t width, unsigned char* row) {
    kvra2::forEachRun(pixels, width, [row](std::size_t first, std::size_t end, std::uint32_t colour) {
        std::memset(row + first, greyOf(colour), end - first);
    });
}

void copyRow(int layout, const std::uint32_t* pixels, std::size_t width, unsigned char* row) {
    switch (layout) {
    case KVRA2_PIXELS_BILEVEL: kvra2::darkBitsOf(pixels, width, row); break;
    case KVRA2_PIXELS_GREY8: greyRow(pixels, width, row); break;
    default: std::memcpy(row, pixels, width * 4); break;
    }
}

}  // namespace

int kvra2_symbol_pixels(const kvra2_symbol* symbol, int layout, void* buffer, size_t stride, size_t buffer_size,
                        kvra2_findings** findings) {
    return kvra2::guarded(findings, [&](Diagnostics& found) {
        bool known = layout == KVRA2_PIXELS_BILEVEL || layout == KVRA2_PIXELS_GREY8 || layout == KVRA2_PIXELS_ARGB32;
        if (symbol == nullptr || buffer == nullptr || !known || buffer_size > kvra2::kLargestObjectBytes) {
            return Status::Argument;
        }
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
        kvra2::AlikeRows alike;
        Status status = kvra2::labelBitmap(symbol->label, kvra2::OutputFormat::Png, bitmap, found, &alike);
        if (status != Status::Ok) return status;
        kvra2::LockedPixels pixels(*bitmap, alike);
        const std::size_t width = pixels.width();
        const std::size_t height = pixels.height();
        const std::optional<std::size_t> rowBytes = rowBytesOf(layout, width);
        const std::optional<std::size_t> span = rowBytes ? kvra2::rowsSpan(height, stride, *rowBytes) : std::nullopt;
        if (!span || stride < *rowBytes || *span > buffer_size) return Status::Buffer;
        auto* rows = static_cast<unsigned char*>(buffer);
        for (std::size_t y = 0; y < height; ++y) {
            unsigned char* out = rows + y * stride;
            if (pixels.sameAsRowAbove(static_cast<UINT>(y))) {
                std::memcpy(out, out - stride, *rowBytes);
            } else {
                copyRow(layout, pixels.row(static_cast<UINT>(y)), width, out);
            }
            if (!pixels.locked()) {
                found.push_back({false, "cannot read the bitmap's pixels", kvra2::FindingKind::Render});
                return Status::Render;
            }
        }
        return Status::Ok;
    });
}
