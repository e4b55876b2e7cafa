// Filled rectangles: page units to pixels, then onto the context's bitmap
// (see rect_fill.h for which pixels a rectangle fills).
#include <cmath>

#include "brush_object.h"
#include "graphics_object.h"

using namespace Gdiplus;
using standin::GraphicsObject;

namespace {

bool antiAliased(SmoothingMode mode) {
    return mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 || mode == SmoothingModeHighQuality;
}

GpStatus fill(GpGraphics* graphics, GpBrush* brush, double x, double y, double width, double height) {
    if (graphics == nullptr || brush == nullptr) return InvalidParameter;
    GraphicsObject* context = standin::asGraphics(graphics);
    const double scaleX = context->pixelsPerUnitX;
    const double scaleY = context->pixelsPerUnitY;
    standin::RectFill rect{};
    rect.left = x * scaleX;
    rect.right = (x + width) * scaleX;
    rect.top = y * scaleY;
    rect.bottom = (y + height) * scaleY;
    if (std::isnan(rect.left) || std::isnan(rect.right) || std::isnan(rect.top) || std::isnan(rect.bottom)) {
        return InvalidParameter;
    }
    if (!(rect.right > rect.left) || !(rect.bottom > rect.top)) return Ok;
    rect.color = standin::asSolidFill(brush)->color;
    rect.antiAliased = antiAliased(context->smoothingMode);
    standin::drawFill(*context->target, context->fills, rect);
    return Ok;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

extern "C" GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
    return fill(graphics, brush, x, y, width, height);
}

extern "C" GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
    return fill(graphics, brush, x, y, width, height);
}

}  // namespace DllExports
}  // namespace Gdiplus
