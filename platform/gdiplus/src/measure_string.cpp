// Text measuring from the glyphs DrawString would draw, laid out the same
// way (text_layout.h) from the same glyph cache and kerning, without
// drawing anything. The bounding box is the ink's: the pixels the glyphs
// cover, in page units, so that a caller can tell exactly whether a line
// stays inside a bitmap. Unlike GDI+, no padding is added around it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "flat_api_guard.h"
#include "font_objects.h"
#include "graphics_object.h"
#include "text_layout.h"
#include "unicode_text.h"

using namespace Gdiplus;

namespace {

class InkExtent final : public standin::GlyphSink {
public:
    void place(const standin::SharedGlyph& glyph, std::int64_t left, std::int64_t top) override {
        if (glyph->inkedWidth == 0 || glyph->rows == 0) return;
        inked = true;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + static_cast<std::int64_t>(glyph->inkedWidth));
        minY = std::min(minY, top);
        maxY = std::max(maxY, top + static_cast<std::int64_t>(glyph->rows));
    }
    void newLine() override { ++lines; }

    bool inked = false;
    std::int64_t minX = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
    std::int64_t minY = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxY = std::numeric_limits<std::int64_t>::min();
    INT lines = 1;
};

}  // namespace

namespace Gdiplus {
namespace DllExports {

// Only the default format (a null stringFormat) is supported. The layout
// rectangle's size is not used, as DrawString does not wrap; every code
// point fits, and the lines are those the '\n's make. Text with no ink
// (spaces only, or nothing) measures as an empty box at the origin.
extern "C" GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                      const RectF* layoutRect, const GpStringFormat* stringFormat, RectF* boundingBox,
                                      INT* codepointsFitted, INT* linesFilled) {
    if (graphics == nullptr || string == nullptr || font == nullptr || layoutRect == nullptr ||
        boundingBox == nullptr || length < -1) {
        return InvalidParameter;
    }
    if (stringFormat != nullptr) return NotImplemented;
    if (std::isnan(layoutRect->X) || std::isnan(layoutRect->Y)) return InvalidParameter;
    const std::size_t units = length == -1 ? standin::utf16Length(string) : static_cast<std::size_t>(length);
    *boundingBox = RectF(layoutRect->X, layoutRect->Y, 0, 0);
    if (codepointsFitted != nullptr) *codepointsFitted = static_cast<INT>(std::min<std::size_t>(units, INT_MAX));
    if (linesFilled != nullptr) *linesFilled = units == 0 ? 0 : 1;
    if (units == 0) return Ok;
    const standin::GraphicsObject& context = *standin::asGraphics(graphics);
    return standin::guarded([&] {
        InkExtent ink;
        GpStatus status;
        {
            auto lock = standin::fontLock();
            status = standin::layOutText(context, string, units, *standin::asFont(font), layoutRect->X, layoutRect->Y,
                                         false, ink);
        }
        if (status != Ok) return status;
        if (linesFilled != nullptr) *linesFilled = ink.lines;
        if (!ink.inked) return Ok;
        const double perX = context.pixelsPerUnitX;
        const double perY = context.pixelsPerUnitY;
        const auto pixels = [](std::int64_t count) { return static_cast<double>(count); };
        *boundingBox = RectF(static_cast<REAL>(pixels(ink.minX) / perX), static_cast<REAL>(pixels(ink.minY) / perY),
                             static_cast<REAL>(pixels(ink.maxX - ink.minX) / perX),
                             static_cast<REAL>(pixels(ink.maxY - ink.minY) / perY));
        return Ok;
    });
}

}  // namespace DllExports
}  // namespace Gdiplus
