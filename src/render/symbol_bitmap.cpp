#include "render/symbol_bitmap.h"

#include "core/pixel_size.h"
#include "render/platform_startup.h"
#include "render/text_line.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>

namespace kvra2 {

namespace {

// The whole millimetres that cover a length; 0 for one no int holds.
int wholeMillimetres(float mm) { return mm > 0 && mm < 2147483520.0f ? static_cast<int>(std::ceil(mm)) : 0; }

void fillBars(Gdiplus::Graphics& graphics, const Gdiplus::Brush& ink, const SymbolDescription& symbol) {
    const SymbolGeometry& g = symbol.geometry;
    forEachBar(symbol,
               [&](const BarRun& bar) { graphics.FillRectangle(&ink, bar.x, g.marginY, bar.width, g.barHeight); });
}

// Bars of whole pixels, each placed from its own left edge.
void fillBarsFromLeftEdges(Gdiplus::Graphics& graphics, const Gdiplus::Brush& ink, const SymbolDescription& symbol,
                           double pixelsPerMm) {
    const SymbolGeometry& g = symbol.geometry;
    forEachBar(symbol, [&](const BarRun& bar) {
        const double left = std::round(bar.x * pixelsPerMm);
        const double width = std::max(1.0, std::round(bar.width * pixelsPerMm));
        graphics.FillRectangle(&ink, static_cast<float>(left / pixelsPerMm), g.marginY,
                               static_cast<float>(width / pixelsPerMm), g.barHeight);
    });
}

}  // namespace

Gdiplus::Bitmap* renderSymbolBitmap(const SymbolDescription& symbol, float dpi, const RasterOptions& options,
                                    Gdiplus::Status* textStatus) {
    if (textStatus != nullptr) *textStatus = Gdiplus::Ok;
    if (!symbol.modules) return nullptr;
    startGraphicsPlatformOnce();
    PixelSize size = pixelSizeAt(symbol, dpi);

    // The object's memory comes from the platform's allocator, whose
    // non-throwing new gives null when it has none.
    auto* bitmap = new Gdiplus::Bitmap(size.width, size.height, Gdiplus::PixelFormat32bppARGB);
    if (bitmap == nullptr) return nullptr;
    bitmap->SetResolution(dpi, dpi);

    {
        // Declared so that they are released ink brush, ground brush,
        // then the graphics context.
        Gdiplus::Graphics graphics(bitmap);
        graphics.SetPageUnit(Gdiplus::UnitMillimeter);
        Gdiplus::SolidBrush ground(Gdiplus::Color(options.ground));
        Gdiplus::SolidBrush ink(Gdiplus::Color(options.bars));

        // Page units are millimetres. Above 25.4 dpi the pixel counts are
        // the larger numbers, below it the millimetres: either covers the
        // whole bitmap.
        graphics.FillRectangle(&ground, 0, 0, std::max(size.width, wholeMillimetres(symbol.widthMm)),
                               std::max(size.height, wholeMillimetres(symbol.heightMm)));
        if (textAntiAliased(options, dpi)) {
            graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        }
        const bool sharp = options.mode == RasterMode::WholeDots || dpi >= kAntiAliasBelowDpi;
        if (options.barsFromLeftEdges && sharp) {
            fillBarsFromLeftEdges(graphics, ink, symbol, size.pixelsPerMm);
        } else {
            fillBars(graphics, ink, symbol);
        }
        const TextPlacement& line = symbol.textLine;
        if (line.shown) {
            Gdiplus::Status drawn =
                drawHumanReadableLine(graphics, ink,
                                      TextLine{line.text, line.font, line.emSize, line.originX, line.originY,
                                               line.charset, line.bold, line.builtInFace});
            if (textStatus != nullptr) *textStatus = drawn;
        }
    }
    return bitmap;
}

}  // namespace kvra2
