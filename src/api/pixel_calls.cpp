// kvra2_symbol_pixels: the label's bitmap copied into the caller's buffer
// in the layout it asks for.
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

void copyRow(int layout, const std::uint32_t* pixels, std::size_t width, unsigned char* row) {
    switch (layout) {
    case KVRA2_PIXELS_BILEVEL:
        std::memset(row, 0, (width + 7) / 8);
        for (std::size_t x = 0; x < width; ++x) {
            if (kvra2::isDarkOnPaper(pixels[x])) row[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
        break;
    case KVRA2_PIXELS_GREY8:
        for (std::size_t x = 0; x < width; ++x) {
            row[x] = static_cast<unsigned char>((kvra2::luminanceOnPaper(pixels[x]) + 500) / 1000);
        }
        break;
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
        Status status = kvra2::labelBitmap(symbol->label, kvra2::OutputFormat::Png, bitmap, found);
        if (status != Status::Ok) return status;
        kvra2::LockedPixels pixels(*bitmap);
        const std::size_t width = pixels.width();
        const std::size_t height = pixels.height();
        const std::optional<std::size_t> rowBytes = rowBytesOf(layout, width);
        const std::optional<std::size_t> span = rowBytes ? kvra2::rowsSpan(height, stride, *rowBytes) : std::nullopt;
        if (!span || stride < *rowBytes || *span > buffer_size) return Status::Buffer;
        auto* rows = static_cast<unsigned char*>(buffer);
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint32_t* row = pixels.row(static_cast<UINT>(y));
            if (!pixels.locked()) {
                found.push_back({false, "cannot read the bitmap's pixels", kvra2::FindingKind::Render});
                return Status::Render;
            }
            copyRow(layout, row, width, rows + y * stride);
        }
        return Status::Ok;
    });
}
