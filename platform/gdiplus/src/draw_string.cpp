// Text drawing with FreeType: one line per '\n', not wrapped, left-aligned.
// The layout origin is the upper-left corner of the first line, whose
// baseline lies one ascent below it. Kerning is applied where the font has
// a kerning table. The default hint draws bilevel glyphs; the anti-aliased
// hints draw grey-scale glyphs.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "brush_object.h"
#include "flat_api_guard.h"
#include "font_objects.h"
#include "glyph_cache.h"
#include "graphics_object.h"
#include "pixel_blend.h"
#include "unicode_text.h"

using namespace Gdiplus;
using standin::BitmapObject;
using standin::FontObject;
using standin::GraphicsObject;

namespace {

// FreeType renders each glyph whole into its own buffer: refuse sizes whose
// glyph buffers would be unreasonable.
constexpr double kMaxEmPixels = 8192.0;
// Origins further out than this cannot put anything on a bitmap.
constexpr double kMaxOriginPixels = 1e12;
constexpr char32_t kReplacementCharacter = 0xFFFD;

struct GlyphMode {
    FT_Int32 loadFlags;
    FT_UInt kerningMode;
};

GlyphMode glyphModeFor(TextRenderingHint hint) {
    switch (hint) {
    case TextRenderingHintAntiAlias: return {FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT, FT_KERNING_UNFITTED};
    case TextRenderingHintAntiAliasGridFit:
    case TextRenderingHintClearTypeGridFit: return {FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL, FT_KERNING_DEFAULT};
    case TextRenderingHintSystemDefault:
    case TextRenderingHintSingleBitPerPixelGridFit:
    case TextRenderingHintSingleBitPerPixel: break;
    }
    return {FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, FT_KERNING_DEFAULT};
}

// The em in pixels; a size in world units follows the page unit.
double emPixels(const FontObject& font, Unit pageUnit, double dpi) {
    Unit unit = font.unit == UnitWorld ? pageUnit : font.unit;
    return font.emSize * standin::pixelsPerUnit(unit, dpi);
}

// Decodes one code point at index, advancing it; unpaired surrogates read
// as U+FFFD.
char32_t nextCodePoint(const char16_t* text, std::size_t length, std::size_t* index) {
    char16_t unit = text[(*index)++];
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    if (unit <= 0xDBFF && *index < length && text[*index] >= 0xDC00 && text[*index] <= 0xDFFF) {
        char16_t low = text[(*index)++];
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
    }
    return kReplacementCharacter;
}

// Fully covered pixels take an opaque brush outright; the others blend.
void blitGlyph(BitmapObject* bitmap, const standin::CachedGlyph& glyph, std::int64_t left, std::int64_t top,
               ARGB color) {
    const bool opaque = standin::isOpaque(color);
    // The columns and rows of the glyph that lie on the bitmap.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -left);
    const std::int64_t endColumn = std::min<std::int64_t>(glyph.width, bitmap->width - left);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t endRow = std::min<std::int64_t>(glyph.rows, bitmap->height - top);
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        std::uint32_t* pixels = bitmap->row(static_cast<INT>(top + row));
        const std::uint8_t* coverage = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
        for (std::int64_t column = firstColumn; column < endColumn; ++column) {
            const std::uint32_t covered = coverage[column];
            std::uint32_t& pixel = pixels[left + column];
            if (opaque && (covered == 0 || covered == 255)) {
                // All of a bilevel glyph: a choice, not a jump.
                pixel = covered != 0 ? color : pixel;
            } else if (covered == 0) {
                continue;
            } else if (opaque && standin::isOpaque(pixel)) {
                pixel = standin::blendOpaqueOver(pixel, color, covered);
            } else {
                pixel = standin::blendOver(pixel, color, covered / 255.0);
            }
        }
    }
}

std::int64_t floorToPixel(std::int64_t value26d6) {
    return value26d6 >= 0 ? value26d6 / 64 : -((-value26d6 + 63) / 64);
}

GpStatus drawText(const GraphicsObject& context, const char16_t* text, std::size_t length, const FontObject& font,
                  double x, double y, ARGB color) {
    if (standin::openFace(*font.face) == nullptr) return GenericError;
    double emX = emPixels(font, context.pageUnit, context.dpiX);
    double emY = emPixels(font, context.pageUnit, context.dpiY);
    if (!(emX <= kMaxEmPixels && emY <= kMaxEmPixels)) return ValueOverflow;
    double originX = x * standin::pixelsPerUnit(context.pageUnit, context.dpiX);
    double originY = y * standin::pixelsPerUnit(context.pageUnit, context.dpiY);
    if (!(std::fabs(originX) < kMaxOriginPixels && std::fabs(originY) < kMaxOriginPixels)) return Ok;

    FT_F26Dot6 width = std::max<FT_F26Dot6>(1, std::lround(emX * 64));
    FT_F26Dot6 height = std::max<FT_F26Dot6>(1, std::lround(emY * 64));
    const GlyphMode mode = glyphModeFor(context.textRenderingHint);
    standin::SizedFace* face = standin::sizedFace(*font.face, width, height, mode.loadFlags);
    if (face == nullptr) return GenericError;
    const bool kerning = standin::hasKerning(*face);
    const std::int64_t lineStart = std::llround(originX * 64);
    const std::int64_t rightEdge = static_cast<std::int64_t>(context.target->width) * 64;
    std::int64_t pen = lineStart;
    std::int64_t baseline = std::llround(originY * 64) + standin::ascender(*face);
    FT_UInt previous = 0;
    for (std::size_t index = 0; index < length;) {
        char32_t codePoint = nextCodePoint(text, length, &index);
        if (codePoint == U'\r') continue;
        if (codePoint == U'\n') {
            pen = lineStart;
            baseline += standin::lineHeight(*face);
            previous = 0;
            continue;
        }
        if (pen > rightEdge) continue;  // the rest of this line is off the bitmap
        const standin::CachedGlyph& glyph = standin::glyphFor(*face, codePoint);
        if (kerning && previous != 0 && glyph.index != 0) {
            pen += standin::kerningBetween(*face, previous, glyph.index, mode.kerningMode);
        }
        previous = glyph.index;
        if (!glyph.drawn) continue;
        blitGlyph(context.target, glyph, floorToPixel(pen + 32) + glyph.left, floorToPixel(baseline + 32) - glyph.top,
                  color);
        pen += glyph.advance;
    }
    return Ok;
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
        auto lock = standin::fontLock();
        return drawText(*standin::asGraphics(graphics), string, units, *standin::asFont(font), layoutRect->X,
                        layoutRect->Y, standin::asSolidFill(brush)->color);
    });
}

}  // namespace DllExports
}  // namespace Gdiplus
