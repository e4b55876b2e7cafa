// Any bytes as the kept glyphs file, read as renderer "r" would: the parser
// takes only what the writer could have written, so that whatever it takes
// is written back to a file that reads the same (the other renderers'
// sections byte for byte), and every glyph's coverage fills its box
// exactly.
#include "glyph_store_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using standin::CachedGlyph;
using standin::GlyphsOfSize;
using standin::GlyphStoreContents;
using standin::KeptSize;

void require(bool condition) {
    if (!condition) std::abort();
}

bool sameGlyph(const CachedGlyph& a, const CachedGlyph& b) {
    return a.index == b.index && a.drawn == b.drawn && a.left == b.left && a.top == b.top && a.advance == b.advance &&
           a.width == b.width && a.rows == b.rows && a.inkedWidth == b.inkedWidth && a.bilevel == b.bilevel &&
           a.coverage == b.coverage;
}

bool sameGlyphs(const GlyphsOfSize& a, const GlyphsOfSize& b) {
    if (a.ascender != b.ascender || a.lineHeight != b.lineHeight || a.kerning != b.kerning ||
        a.kernings != b.kernings || a.glyphs.size() != b.glyphs.size()) {
        return false;
    }
    for (const auto& [codePoint, glyph] : a.glyphs) {
        auto other = b.glyphs.find(codePoint);
        if (other == b.glyphs.end() || !sameGlyph(*glyph, *other->second)) return false;
    }
    return true;
}

bool sameSize(const KeptSize& a, const KeptSize& b) {
    return a.key == b.key && a.face == b.face && sameGlyphs(a.glyphs, b.glyphs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string renderer = "r";
    GlyphStoreContents parsed;
    if (!standin::parseGlyphStore(std::string_view(reinterpret_cast<const char*>(data), size), renderer, &parsed)) {
        return 0;
    }
    for (const KeptSize& kept : parsed.sizes) {
        for (const auto& entry : kept.glyphs.glyphs) {
            const CachedGlyph& glyph = *entry.second;
            require(glyph.coverage.size() == static_cast<std::size_t>(glyph.width) * glyph.rows);
            require(glyph.inkedWidth <= glyph.width);
        }
    }
    GlyphStoreContents again;
    require(standin::parseGlyphStore(standin::formatGlyphStore(parsed), renderer, &again));
    require(again.renderer == parsed.renderer && again.sizes.size() == parsed.sizes.size());
    require(again.others.size() == parsed.others.size());
    for (std::size_t i = 0; i < parsed.others.size(); ++i) {
        require(again.others[i].renderer == parsed.others[i].renderer &&
                again.others[i].sizes == parsed.others[i].sizes);
    }
    for (std::size_t i = 0; i < parsed.sizes.size(); ++i) require(sameSize(again.sizes[i], parsed.sizes[i]));
    return 0;
}
