// Filled rectangles. Without anti-aliasing a pixel is filled when its centre
// lies in the half-open rectangle [left, right) × [top, bottom), so that
// adjacent rectangles neither overlap nor leave a gap. With anti-aliasing
// each pixel takes the brush in proportion to the area the rectangle covers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "brush_object.h"
#include "graphics_object.h"
#include "pixel_blend.h"

using namespace Gdiplus;
using standin::BitmapObject;
using standin::GraphicsObject;

namespace {

bool antiAliased(SmoothingMode mode) {
    return mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 || mode == SmoothingModeHighQuality;
}

// Overlap of the unit interval [pixel, pixel + 1) with [low, high).
double overlap(INT pixel, double low, double high) {
    return std::max(0.0, std::min(pixel + 1.0, high) - std::max(static_cast<double>(pixel), low));
}

// First pixel index whose centre lies at or beyond edge, clamped to [0, limit].
INT firstCentreFrom(double edge, INT limit) {
    double index = std::ceil(edge - 0.5);
    return static_cast<INT>(std::clamp(index, 0.0, static_cast<double>(limit)));
}

bool opaque(ARGB color) { return (color >> 24) == 0xFFu; }

// Stores the colour into n pixels: short spans (a bar's row) one by one,
// long ones by copying ever longer runs of themselves, which the library's
// memcpy does at full memory speed.
void storePixels(std::uint32_t* pixels, INT n, ARGB color) {
    constexpr INT kShortSpan = 64;
    INT head = std::min(n, kShortSpan);
    for (INT x = 0; x < head; ++x) pixels[x] = color;
    for (INT done = head; done < n;) {
        INT chunk = std::min(done, n - done);
        std::memcpy(pixels + done, pixels, static_cast<size_t>(chunk) * sizeof *pixels);
        done += chunk;
    }
}

// Fully covered pixels of a span: an opaque brush replaces them outright.
void paintSpan(std::uint32_t* row, INT x0, INT x1, ARGB color) {
    if (opaque(color)) {
        storePixels(row + x0, x1 - x0, color);
        return;
    }
    for (INT x = x0; x < x1; ++x) row[x] = standin::blendOver(row[x], color, 1.0);
}

void fillCentres(BitmapObject* bitmap, ARGB color, double left, double top, double right, double bottom) {
    INT x0 = firstCentreFrom(left, bitmap->width), x1 = firstCentreFrom(right, bitmap->width);
    INT y0 = firstCentreFrom(top, bitmap->height), y1 = firstCentreFrom(bottom, bitmap->height);
    for (INT y = y0; y < y1; ++y) paintSpan(bitmap->row(y), x0, x1, color);
}

INT clampedFloor(double edge, INT limit) {
    return static_cast<INT>(std::clamp(std::floor(edge), 0.0, static_cast<double>(limit)));
}
INT clampedCeil(double edge, INT limit) {
    return static_cast<INT>(std::clamp(std::ceil(edge), 0.0, static_cast<double>(limit)));
}

void fillCoverage(BitmapObject* bitmap, ARGB color, double left, double top, double right, double bottom) {
    INT x0 = clampedFloor(left, bitmap->width), x1 = clampedCeil(right, bitmap->width);
    INT y0 = clampedFloor(top, bitmap->height), y1 = clampedCeil(bottom, bitmap->height);
    // Columns whose pixels lie wholly inside [left, right).
    INT inner0 = std::min(clampedCeil(left, bitmap->width), x1);
    INT inner1 = std::max(clampedFloor(right, bitmap->width), inner0);
    for (INT y = y0; y < y1; ++y) {
        double rowCoverage = overlap(y, top, bottom);
        std::uint32_t* row = bitmap->row(y);
        if (rowCoverage >= 1.0) {
            for (INT x = x0; x < inner0; ++x) row[x] = standin::blendOver(row[x], color, overlap(x, left, right));
            paintSpan(row, inner0, inner1, color);
            for (INT x = inner1; x < x1; ++x) row[x] = standin::blendOver(row[x], color, overlap(x, left, right));
            continue;
        }
        for (INT x = x0; x < x1; ++x) row[x] = standin::blendOver(row[x], color, rowCoverage * overlap(x, left, right));
    }
}

GpStatus fill(GpGraphics* graphics, GpBrush* brush, double x, double y, double width, double height) {
    if (graphics == nullptr || brush == nullptr) return InvalidParameter;
    GraphicsObject* context = standin::asGraphics(graphics);
    double scaleX = standin::pixelsPerUnit(context->pageUnit, context->dpiX);
    double scaleY = standin::pixelsPerUnit(context->pageUnit, context->dpiY);
    double left = x * scaleX, right = (x + width) * scaleX;
    double top = y * scaleY, bottom = (y + height) * scaleY;
    if (std::isnan(left) || std::isnan(right) || std::isnan(top) || std::isnan(bottom)) return InvalidParameter;
    if (!(right > left) || !(bottom > top)) return Ok;
    ARGB color = standin::asSolidFill(brush)->color;
    if (antiAliased(context->smoothingMode)) {
        fillCoverage(context->target, color, left, top, right, bottom);
    } else {
        fillCentres(context->target, color, left, top, right, bottom);
    }
    return Ok;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

extern "C" GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                                      REAL height) {
    return fill(graphics, brush, x, y, width, height);
}

extern "C" GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
    return fill(graphics, brush, x, y, width, height);
}

}  // namespace DllExports
}  // namespace Gdiplus
