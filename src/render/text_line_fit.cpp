#include "render/text_line_fit.h"

#include "core/pixel_size.h"
#include "render/symbol_bitmap.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// No glyph of Latin-1 advances further than this, in ems.
constexpr double kWidestAdvance = 1.5;
// Room above the line for accents over capitals, and for the line itself
// with its descenders, in ems.
constexpr double kRoomAbove = 0.5;
constexpr double kLineRoom = 2.5;

// The line alone, on a description as wide as the symbol plus the room the
// text could take (at most the symbol's width again) and a few ems high.
// Its left edge, and so every column, stays where the symbol has it; only
// its rows move.
SymbolDescription scratchOf(const SymbolDescription& symbol, const PixelSize& size) {
    SymbolDescription scratch;
    scratch.modules.reset(static_cast<char*>(std::calloc(1, 1)));  // no bars
    scratch.geometry = symbol.geometry;
    scratch.textLine = symbol.textLine;
    const double emMm = symbol.textLine.bandHeight;
    const double textRoomMm = emMm * kWidestAdvance * static_cast<double>(std::strlen(symbol.textLine.text));
    scratch.widthMm = static_cast<float>(symbol.widthMm + std::min<double>(textRoomMm, symbol.widthMm));
    scratch.textLine.originY = static_cast<float>(emMm * kRoomAbove);
    scratch.heightMm = static_cast<float>(emMm * (kRoomAbove + kLineRoom) + 2 / size.pixelsPerMm);
    return scratch;
}

bool inkFrom(Gdiplus::Bitmap& bitmap, int firstColumn, Gdiplus::ARGB ground) {
    const int width = static_cast<int>(bitmap.GetWidth());
    const int height = static_cast<int>(bitmap.GetHeight());
    if (firstColumn >= width) return false;
    Gdiplus::Rect area(firstColumn, 0, width - firstColumn, height);
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
    bool ink = false;
    for (int y = 0; y < height && !ink; ++y) {
        const auto* row = reinterpret_cast<const Gdiplus::ARGB*>(static_cast<const unsigned char*>(data.Scan0) +
                                                                 static_cast<std::ptrdiff_t>(y) * data.Stride);
        for (int x = 0; x < area.Width; ++x) {
            if (row[x] != ground) {
                ink = true;
                break;
            }
        }
    }
    bitmap.UnlockBits(&data);
    return ink;
}

}  // namespace

bool textLineFitsWidth(const SymbolDescription& symbol, float dpi, const RasterOptions& options) {
    if (!symbol.modules || !symbol.textLine.shown || symbol.textLine.text[0] == '\0') return true;
    PixelSize size = pixelSizeAt(symbol, dpi);
    if (size.width == 0) return true;
    SymbolDescription scratch = scratchOf(symbol, size);
    if (!scratch.modules) return true;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(renderSymbolBitmap(scratch, dpi, options));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return true;
    return !inkFrom(*bitmap, size.width, options.ground);
}
