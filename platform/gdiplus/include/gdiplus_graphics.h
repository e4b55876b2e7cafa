// A graphics context drawing into an image: page unit, smoothing and text
// modes, filled rectangles and text.
#ifndef KVRA2_PLATFORM_GDIPLUS_GRAPHICS_H
#define KVRA2_PLATFORM_GDIPLUS_GRAPHICS_H

#include "gdiplus_base.h"
#include "gdiplus_brush.h"
#include "gdiplus_font.h"
#include "gdiplus_image.h"

namespace Gdiplus {

// Only the default string format is supported: pass a null format.
class StringFormat;

class Graphics : public GdiplusBase, protected Detail::LastStatus {
public:
    using LastStatus::GetLastStatus;

    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    explicit Graphics(Image* image) : LastStatus(InvalidParameter), nativeGraphics(nullptr) {
        if (image != nullptr) lastResult = DllExports::GdipGetImageGraphicsContext(image->nativeImage, &nativeGraphics);
    }
    ~Graphics() { DllExports::GdipDeleteGraphics(nativeGraphics); }

    Status SetPageUnit(Unit unit) { return SetStatus(DllExports::GdipSetPageUnit(nativeGraphics, unit)); }
    Unit GetPageUnit() const {
        Unit unit = UnitDisplay;
        SetStatus(DllExports::GdipGetPageUnit(nativeGraphics, &unit));
        return unit;
    }
    Status SetSmoothingMode(SmoothingMode mode) {
        return SetStatus(DllExports::GdipSetSmoothingMode(nativeGraphics, mode));
    }
    SmoothingMode GetSmoothingMode() const {
        SmoothingMode mode = SmoothingModeInvalid;
        SetStatus(DllExports::GdipGetSmoothingMode(nativeGraphics, &mode));
        return mode;
    }
    Status SetTextRenderingHint(TextRenderingHint hint) {
        return SetStatus(DllExports::GdipSetTextRenderingHint(nativeGraphics, hint));
    }
    TextRenderingHint GetTextRenderingHint() const {
        TextRenderingHint hint = TextRenderingHintSystemDefault;
        SetStatus(DllExports::GdipGetTextRenderingHint(nativeGraphics, &hint));
        return hint;
    }

    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
        return SetStatus(DllExports::GdipFillRectangle(nativeGraphics, nativeOf(brush), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const RectF& rect) {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
        return SetStatus(DllExports::GdipFillRectangleI(nativeGraphics, nativeOf(brush), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const Rect& rect) {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }

    // length in UTF-16 units, or -1 for a NUL-terminated string.
    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* stringFormat, const Brush* brush) {
        if (stringFormat != nullptr) return SetStatus(NotImplemented);
        return SetStatus(DllExports::GdipDrawString(nativeGraphics, string, length,
                                                    font != nullptr ? font->nativeFont : nullptr, &layoutRect, nullptr,
                                                    nativeOf(brush)));
    }
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush) {
        return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
    }
    // The box the ink of the string covers were it drawn at layoutRect's
    // origin (the stand-in's measure: no padding around the glyphs).
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const {
        if (stringFormat != nullptr) return SetStatus(NotImplemented);
        return SetStatus(DllExports::GdipMeasureString(nativeGraphics, string, length,
                                                       font != nullptr ? font->nativeFont : nullptr, &layoutRect,
                                                       nullptr, boundingBox, codepointsFitted, linesFilled));
    }

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

protected:
    static GpBrush* nativeOf(const Brush* brush) { return brush != nullptr ? brush->nativeBrush : nullptr; }

    GpGraphics* nativeGraphics;
};

}  // namespace Gdiplus

#endif
