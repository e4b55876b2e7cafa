#include "render/text_line_fit.h"

#include "core/pixel_size.h"
#include "render/platform_startup.h"
#include "render/text_font.h"
#include "render/utf16_text.h"

#include <gdiplus.h>

#include <cmath>
#include <new>

namespace kvra2 {

bool textLineFitsWidth(const SymbolDescription& symbol, float dpi, const RasterOptions& options) {
    const TextPlacement& line = symbol.textLine;
    if (!symbol.modules || !line.shown || line.text[0] == '\0') return true;
    const PixelSize size = pixelSizeAt(symbol, dpi);
    if (size.width == 0) return true;
    startGraphicsPlatformOnce();

    // A context at the bitmap's resolution and page unit, for measuring
    // only: its one pixel is never drawn on.
    Gdiplus::Bitmap target(1, 1, PixelFormat32bppARGB);
    if (target.GetLastStatus() == Gdiplus::OutOfMemory) throw std::bad_alloc();
    if (target.GetLastStatus() != Gdiplus::Ok) return true;
    target.SetResolution(dpi, dpi);
    Gdiplus::Graphics graphics(&target);
    graphics.SetPageUnit(Gdiplus::UnitMillimeter);
    // As renderSymbolBitmap chooses its text hint.
    if (options.mode == RasterMode::AsSpecified && dpi < kAntiAliasBelowDpi) {
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    }

    PlatformText family;
    toPlatformText(line.font, &family);
    // Memory running out is the label's failure: a fit not measured must not
    // pass for one that was. Without a font for another reason the line
    // cannot be drawn either, and the drawing reports it.
    Gdiplus::Status failure = Gdiplus::GenericError;
    std::unique_ptr<Gdiplus::Font> font =
        createTextFont(family.units, line.emSize, Gdiplus::FontStyleRegular, &failure);
    if (font == nullptr && failure == Gdiplus::OutOfMemory) throw std::bad_alloc();
    if (font == nullptr) return true;
    PlatformText text;
    toPlatformText(line.text, line.charset, &text);
    Gdiplus::RectF ink;
    const Gdiplus::Status measured = graphics.MeasureString(
        text.units, text.length, font.get(), Gdiplus::RectF(line.originX, line.originY, 0, 0), nullptr, &ink);
    if (measured == Gdiplus::OutOfMemory) throw std::bad_alloc();
    if (measured != Gdiplus::Ok) return true;
    if (ink.Width <= 0) return true;
    // The box's edges are whole pixels, given in millimetres.
    const double rightPixel = std::round((static_cast<double>(ink.X) + ink.Width) * size.pixelsPerMm);
    return rightPixel <= size.width;
}

}  // namespace kvra2
