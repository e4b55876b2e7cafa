// Solid brushes.
#include <new>

#include "brush_object.h"
#include "platform_state.h"

using namespace Gdiplus;

namespace Gdiplus {
namespace DllExports {

extern "C" GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
    if (brush == nullptr) return InvalidParameter;
    *brush = nullptr;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    auto* fill = new (std::nothrow) standin::SolidFillObject;
    if (fill == nullptr) return OutOfMemory;
    fill->color = color;
    *brush = fill;
    return Ok;
}

extern "C" GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
    if (brush == nullptr || color == nullptr) return InvalidParameter;
    *color = standin::asSolidFill(brush)->color;
    return Ok;
}

extern "C" GpStatus GdipDeleteBrush(GpBrush* brush) {
    if (brush == nullptr) return InvalidParameter;
    delete standin::asSolidFill(brush);
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
