#include "label/text_placement.h"

#include "label/print_geometry.h"
#include "render/platform_startup.h"
#include "render/text_font.h"
#include "render/utf16_text.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace kvra2 {

namespace {

// The layout's gap between the bars and the line's top, in millimetres.
constexpr double kLayoutTextGap = 1.0;

double barsCentre(const SymbolDescription& symbol) {
    return symbol.geometry.marginX + symbol.moduleCount * static_cast<double>(symbol.geometry.moduleWidth) / 2;
}

}  // namespace

std::optional<TextInk> measureTextInk(const SymbolDescription& symbol, float dpi, const RasterOptions& options) {
    const TextPlacement& line = symbol.textLine;
    if (!symbol.modules || !line.shown || line.text[0] == '\0') return std::nullopt;
    startGraphicsPlatformOnce();
    // A context at the bitmap's resolution and page unit, for measuring only.
    Gdiplus::Bitmap target(1, 1, PixelFormat32bppARGB);
    // Memory running out is the label's failure: a line not measured must
    // not pass for one placed or fitted.
    if (target.GetLastStatus() == Gdiplus::OutOfMemory) throw std::bad_alloc();
    if (target.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
    target.SetResolution(dpi, dpi);
    Gdiplus::Graphics graphics(&target);
    if (graphics.GetLastStatus() == Gdiplus::OutOfMemory) throw std::bad_alloc();
    if (graphics.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
    graphics.SetPageUnit(Gdiplus::UnitMillimeter);
    if (options.mode == RasterMode::AsSpecified && dpi < kAntiAliasBelowDpi) {
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    }
    // Without a font for another reason the line cannot be drawn either,
    // and the drawing reports it.
    Gdiplus::Status failure = Gdiplus::GenericError;
    std::unique_ptr<Gdiplus::Font> font = createLineFont(line.font, line.builtInFace, line.emSize, line.bold, &failure);
    if (font == nullptr && failure == Gdiplus::OutOfMemory) throw std::bad_alloc();
    if (font == nullptr) return std::nullopt;
    PlatformText text;
    toPlatformText(line.text, line.charset, &text);
    Gdiplus::RectF ink;
    const Gdiplus::Status measured = graphics.MeasureString(
        text.units, text.length, font.get(), Gdiplus::RectF(line.originX, line.originY, 0, 0), nullptr, &ink);
    if (measured == Gdiplus::OutOfMemory) throw std::bad_alloc();
    if (measured != Gdiplus::Ok || ink.Width <= 0) return std::nullopt;
    return TextInk{ink.X, ink.Width, ink.Y, ink.Height};
}

void alignTextLine(const LabelRequest& request, SymbolDescription& symbol) {
    TextPlacement& line = symbol.textLine;
    line.originX = symbol.geometry.marginX;
    if (request.textAlign == TextAlign::Left) return;
    std::optional<TextInk> ink = measureTextInk(symbol, request.dpi, rasterOptionsFor(request, request.format));
    if (!ink) return;
    const double inkOffset = ink->left - line.originX;
    double left = request.textAlign == TextAlign::Centre
                      ? barsCentre(symbol) - ink->width / 2
                      : symbol.geometry.marginX +
                            symbol.moduleCount * static_cast<double>(symbol.geometry.moduleWidth) - ink->width;
    double origin = left - inkOffset;
    if (usesWholeDots(request)) {
        const double dotsPerMm = request.dpi / kMillimetresPerInch;
        origin = std::round(origin * dotsPerMm) / dotsPerMm;
    }
    line.originX = static_cast<float>(origin);
}

bool textLineInside(const LabelRequest& request, const SymbolDescription& symbol) {
    std::optional<TextInk> ink = measureTextInk(symbol, request.dpi, rasterOptionsFor(request, request.format));
    if (!ink) return true;
    // The ink's edges are whole pixels, given in millimetres.
    const double pixelsPerMm = request.dpi / kMillimetresPerInch;
    // No pixel at all: nothing to fit into, as the bitmap will say.
    if (static_cast<double>(symbol.widthMm) * pixelsPerMm < 1) return true;
    const double leftPixel = std::round(ink->left * pixelsPerMm);
    const double rightPixel = std::round((ink->left + ink->width) * pixelsPerMm);
    // The outermost module of each quiet zone (no more than the zone) stays
    // clear, so that no glyph meets the label's edge, however a renderer
    // rounds it.
    const double clear = std::min(std::max(1.0, std::round(symbol.geometry.moduleWidth * pixelsPerMm)),
                                  std::round(symbol.geometry.marginX * pixelsPerMm));
    return leftPixel >= clear &&
           rightPixel <= std::floor(static_cast<double>(symbol.widthMm) * pixelsPerMm + 1e-6) - clear;
}

void applyTextGap(const LabelRequest& request, SymbolDescription& symbol) {
    if (!request.textGap || !symbol.textLine.shown) return;
    double gap = *request.textGap;
    if (usesWholeDots(request)) {
        const double dotsPerMm = request.dpi / kMillimetresPerInch;
        gap = std::round(gap * dotsPerMm) / dotsPerMm;
    }
    const double extra = gap - kLayoutTextGap;
    symbol.textLine.originY = static_cast<float>(symbol.textLine.originY + extra);
    symbol.heightMm = static_cast<float>(symbol.heightMm + extra);
}

}  // namespace kvra2
