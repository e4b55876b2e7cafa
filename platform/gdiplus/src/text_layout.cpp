#include "text_layout.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;

namespace standin {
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
    return font.emSize * pixelsPerUnit(unit, dpi);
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

std::int64_t floorToPixel(std::int64_t value26d6) {
    return value26d6 >= 0 ? value26d6 / 64 : -((-value26d6 + 63) / 64);
}

}  // namespace

GpStatus layOutText(const GraphicsObject& context, const char16_t* text, std::size_t length, const FontObject& font,
                    double x, double y, bool skipPastRightEdge, GlyphSink& sink) {
    renewFreeTypeAfterFailure();
    if (openFace(*font.face) == nullptr) return GenericError;
    double emX = emPixels(font, context.pageUnit, context.dpiX);
    double emY = emPixels(font, context.pageUnit, context.dpiY);
    if (!(emX <= kMaxEmPixels && emY <= kMaxEmPixels)) return ValueOverflow;
    double originX = x * context.pixelsPerUnitX;
    double originY = y * context.pixelsPerUnitY;
    if (!(std::fabs(originX) < kMaxOriginPixels && std::fabs(originY) < kMaxOriginPixels)) return Ok;

    FT_F26Dot6 width = std::max<FT_F26Dot6>(1, std::lround(emX * 64));
    FT_F26Dot6 height = std::max<FT_F26Dot6>(1, std::lround(emY * 64));
    const GlyphMode mode = glyphModeFor(context.textRenderingHint);
    SizedFace* face = sizedFace(*font.face, width, height, mode.loadFlags);
    if (face == nullptr) return GenericError;
    const bool kerning = hasKerning(*face);
    const std::int64_t lineStart = std::llround(originX * 64);
    const std::int64_t rightEdge = static_cast<std::int64_t>(context.target->width) * 64;
    std::int64_t pen = lineStart;
    std::int64_t baseline = std::llround(originY * 64) + ascender(*face);
    FT_UInt previous = 0;
    for (std::size_t index = 0; index < length;) {
        char32_t codePoint = nextCodePoint(text, length, &index);
        if (codePoint == U'\r') continue;
        if (codePoint == U'\n') {
            pen = lineStart;
            baseline += lineHeight(*face);
            previous = 0;
            sink.newLine();
            continue;
        }
        if (skipPastRightEdge && pen > rightEdge) continue;  // the rest of this line is off the bitmap
        const SharedGlyph& glyph = glyphFor(*face, codePoint);
        if (kerning && previous != 0 && glyph->index != 0) {
            pen += kerningBetween(*face, previous, glyph->index, mode.kerningMode);
        }
        previous = glyph->index;
        if (!glyph->drawn) continue;
        sink.place(glyph, floorToPixel(pen + 32) + glyph->left, floorToPixel(baseline + 32) - glyph->top);
        pen += glyph->advance;
    }
    return Ok;
}

}  // namespace standin
