// A graphics context: the bitmap it draws into, its page unit, and the
// smoothing and text rendering modes. The resolution is taken from the
// bitmap when the context is opened.
#ifndef KVRA2_PLATFORM_GRAPHICS_OBJECT_H
#define KVRA2_PLATFORM_GRAPHICS_OBJECT_H

#include "bitmap_object.h"

namespace standin {

struct GraphicsObject : Gdiplus::GpGraphics, Recycled {
    BitmapObject* target = nullptr;
    double dpiX = kDefaultDpi;
    double dpiY = kDefaultDpi;
    Gdiplus::Unit pageUnit = Gdiplus::UnitDisplay;
    // Pixels per page unit, kept with the unit and the resolution (see
    // setPageUnit): every fill needs them.
    double pixelsPerUnitX = 1.0;
    double pixelsPerUnitY = 1.0;
    Gdiplus::SmoothingMode smoothingMode = Gdiplus::SmoothingModeDefault;
    Gdiplus::TextRenderingHint textRenderingHint = Gdiplus::TextRenderingHintSystemDefault;
    DeferredFills fills;
};

inline GraphicsObject* asGraphics(Gdiplus::GpGraphics* graphics) { return static_cast<GraphicsObject*>(graphics); }

// Pixels per one unit at a resolution; the world and display units of a
// bitmap's context are its pixels.
inline double pixelsPerUnit(Gdiplus::Unit unit, double dpi) {
    switch (unit) {
    case Gdiplus::UnitPoint: return dpi / 72.0;
    case Gdiplus::UnitInch: return dpi;
    case Gdiplus::UnitDocument: return dpi / 300.0;
    case Gdiplus::UnitMillimeter: return dpi / 25.4;
    case Gdiplus::UnitWorld:
    case Gdiplus::UnitDisplay:
    case Gdiplus::UnitPixel: break;
    }
    return 1.0;
}

// Sets the page unit and the pixels per unit that go with it.
inline void setPageUnit(GraphicsObject& context, Gdiplus::Unit unit) {
    context.pageUnit = unit;
    context.pixelsPerUnitX = pixelsPerUnit(unit, context.dpiX);
    context.pixelsPerUnitY = pixelsPerUnit(unit, context.dpiY);
}

}  // namespace standin

#endif
