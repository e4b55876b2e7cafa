// Text drawing with FreeType (laid out as text_layout.h says). The glyphs
// are looked up, or rendered into the shared glyph cache, under the font
// lock; their coverage is blended into the bitmap after it is released, so
// that threads drawing labels at once wait for each other only as long as
// the lookup takes. The glyphs drawn are held shared meanwhile: the cache
// may forget them without taking them from under the blending.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "brush_object.h"
#include "flat_api_guard.h"
#include "font_objects.h"
#include "glyph_cache.h"
#include "glyph_coverage.h"
#include "graphics_object.h"
#include "pixel_blend.h"
#include "text_layout.h"
#include "thread_scratch.h"
#include "unicode_text.h"

using namespace Gdiplus;
using standin::BitmapObject;
using standin::FontObject;
using standin::GraphicsObject;

namespace {

// Fully covered pixels take an opaque brush outright and the others blend;
// a bilevel glyph in an opaque brush only inks. A translucent brush blends
// every covered pixel.
void blitGlyph(BitmapObject* bitmap, const standin::CachedGlyph& glyph, std::int64_t left, std::int64_t top,
               ARGB color) {
    const bool opaque = standin::isOpaque(color);
    // The columns and rows of the glyph that lie on the bitmap.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -left);
    const std::int64_t endColumn = std::min<std::int64_t>(glyph.width, bitmap->width - left);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t endRow = std::min<std::int64_t>(glyph.rows, bitmap->height - top);
    if (opaque && !glyph.inkRuns.empty()) {
        // A bilevel glyph's runs of ink are stored outright.
        if (firstRow >= endRow || firstColumn >= endColumn) return;  // wholly off the bitmap
        const std::uint16_t* runs = glyph.inkRuns.data();
        for (std::int64_t row = 0; row < firstRow; ++row) runs = standin::skipRow(runs);
        for (std::int64_t row = firstRow; row < endRow; ++row) {
            runs = standin::inkRow(runs, bitmap->row(static_cast<INT>(top + row)), left, firstColumn, endColumn, color);
        }
        return;
    }
    if (opaque) {
        for (std::int64_t row = firstRow; row < endRow && firstColumn < endColumn; ++row) {
            const std::uint8_t* coverage = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
            std::uint32_t* pixels = bitmap->row(static_cast<INT>(top + row)) + (left + firstColumn);
            const auto count = static_cast<std::size_t>(endColumn - firstColumn);
            if (glyph.bilevel) {
                standin::inkCoveredPixels(pixels, coverage + firstColumn, count, color);
            } else {
                standin::blendCoveredPixels(pixels, coverage + firstColumn, count, color);
            }
        }
        return;
    }
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        std::uint32_t* pixels = bitmap->row(static_cast<INT>(top + row));
        const std::uint8_t* coverage = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
        for (std::int64_t column = firstColumn; column < endColumn; ++column) {
            const std::uint32_t covered = coverage[column];
            if (covered != 0) pixels[left + column] = standin::blendOver(pixels[left + column], color, covered / 255.0);
        }
    }
}

struct PlacedGlyph {
    standin::SharedGlyph glyph;
    std::int64_t left;
    std::int64_t top;
};

class Placements final : public standin::GlyphSink {
public:
    explicit Placements(std::vector<PlacedGlyph>& placed) : placed_(placed) {}
    void place(const standin::SharedGlyph& glyph, std::int64_t left, std::int64_t top) override {
        placed_.push_back({glyph, left, top});
    }

private:
    std::vector<PlacedGlyph>& placed_;
};

GpStatus drawText(const GraphicsObject& context, const char16_t* text, std::size_t length, const FontObject& font,
                  double x, double y, ARGB color) {
    // Each thread keeps its list of placed glyphs, so that a warm draw
    // allocates nothing; it is emptied after every draw.
    using PlacedList = std::vector<PlacedGlyph>;
    PlacedList* kept = standin::ThreadScratch<PlacedList>::get();
    PlacedList local;
    PlacedList& placed = kept != nullptr ? *kept : local;
    Placements sink(placed);
    GpStatus status = Ok;
    try {
        auto lock = standin::fontLock();
        status = standin::layOutText(context, text, length, font, x, y, true, sink);
    } catch (const std::bad_alloc&) {
        // A glyph the cache has no room for stops the text there: the
        // glyphs before it are still drawn.
        status = standin::outOfMemory();
    }
    // Only the rows under the text need their pixels.
    std::int64_t firstRow = INT32_MAX;
    std::int64_t endRow = INT32_MIN;
    for (const PlacedGlyph& glyph : placed) {
        firstRow = std::min(firstRow, glyph.top);
        endRow = std::max(endRow, glyph.top + static_cast<std::int64_t>(glyph.glyph->rows));
    }
    const auto onBitmap = [&](std::int64_t row) {
        return static_cast<INT>(std::clamp<std::int64_t>(row, 0, context.target->height));
    };
    if (firstRow < endRow) standin::settleRows(*context.target, onBitmap(firstRow), onBitmap(endRow));
    for (const PlacedGlyph& glyph : placed) blitGlyph(context.target, *glyph.glyph, glyph.left, glyph.top, color);
    placed.clear();
    return status;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

// Only the default format (a null stringFormat) is supported; the layout
// rectangle's size is not used: the text is neither wrapped nor clipped but
// by the bitmap's edges.
extern "C" GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                   const RectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush) {
    if (graphics == nullptr || string == nullptr || font == nullptr || layoutRect == nullptr || brush == nullptr ||
        length < -1) {
        return InvalidParameter;
    }
    if (stringFormat != nullptr) return NotImplemented;
    std::size_t units = length == -1 ? standin::utf16Length(string) : static_cast<std::size_t>(length);
    if (units == 0) return Ok;
    if (std::isnan(layoutRect->X) || std::isnan(layoutRect->Y)) return InvalidParameter;
    // A glyph the cache has no room for stops the text there: what was
    // drawn stays, and the call is OutOfMemory.
    return standin::guarded([&] {
        return drawText(*standin::asGraphics(graphics), string, units, *standin::asFont(font), layoutRect->X,
                        layoutRect->Y, standin::asSolidFill(brush)->color);
    });
}

}  // namespace DllExports
}  // namespace Gdiplus
