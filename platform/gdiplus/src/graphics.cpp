// Graphics contexts on bitmaps and their settings.
#include <new>

#include "graphics_object.h"
#include "platform_state.h"

using namespace Gdiplus;
using standin::asGraphics;

namespace Gdiplus {
namespace DllExports {

extern "C" GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
    if (graphics == nullptr) return InvalidParameter;
    *graphics = nullptr;
    if (image == nullptr) return InvalidParameter;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    auto* context = new (std::nothrow) standin::GraphicsObject;
    if (context == nullptr) return OutOfMemory;
    context->target = standin::asBitmap(image);
    context->dpiX = context->target->dpiX;
    context->dpiY = context->target->dpiY;
    standin::setPageUnit(*context, context->pageUnit);
    *graphics = context;
    return Ok;
}

extern "C" GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
    if (graphics == nullptr) return InvalidParameter;
    standin::GraphicsObject* context = asGraphics(graphics);
    // What the context drew is in the pixels once it is gone.
    standin::releaseFills(context->fills);
    delete context;
    return Ok;
}

// As in GDI+, the world unit is no page unit.
extern "C" GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit) {
    if (graphics == nullptr || unit <= UnitWorld || unit > UnitMillimeter) return InvalidParameter;
    standin::setPageUnit(*asGraphics(graphics), unit);
    return Ok;
}

extern "C" GpStatus GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit) {
    if (graphics == nullptr || unit == nullptr) return InvalidParameter;
    *unit = asGraphics(graphics)->pageUnit;
    return Ok;
}

extern "C" GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode smoothingMode) {
    if (graphics == nullptr || smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias8x8) {
        return InvalidParameter;
    }
    asGraphics(graphics)->smoothingMode = smoothingMode;
    return Ok;
}

extern "C" GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* smoothingMode) {
    if (graphics == nullptr || smoothingMode == nullptr) return InvalidParameter;
    *smoothingMode = asGraphics(graphics)->smoothingMode;
    return Ok;
}

extern "C" GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode) {
    if (graphics == nullptr || mode < TextRenderingHintSystemDefault || mode > TextRenderingHintClearTypeGridFit) {
        return InvalidParameter;
    }
    asGraphics(graphics)->textRenderingHint = mode;
    return Ok;
}

extern "C" GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode) {
    if (graphics == nullptr || mode == nullptr) return InvalidParameter;
    *mode = asGraphics(graphics)->textRenderingHint;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
