// Any bytes as the kept glyphs file, read as renderer "r" would: the parser
// takes only what the writer could have written, so that whatever it takes
// is written back to a file that reads the same (the other renderers'
// sections byte for byte), with its sizes unread and once made, every size
// it takes is made, and every glyph's coverage fills its box exactly. Read
// without the other sections, it takes the same files and sizes.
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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GlyphStoreContents parsed;
    GlyphStoreContents own;
    const bool read = standin::parseGlyphStore(text, renderer, &parsed);
    // Skipping the other sections takes the same files and the same sizes.
    require(standin::parseGlyphStore(text, renderer, &own, false) == read);
    if (!read) return 0;
    require(own.others.empty() && own.sizes.size() == parsed.sizes.size());
    for (std::size_t i = 0; i < own.sizes.size(); ++i) require(own.sizes[i].unread == parsed.sizes[i].unread);
    // Sizes are left unread until used: written back as they are, and made
    // here to be compared.
    GlyphStoreContents again;
    require(standin::parseGlyphStore(standin::formatGlyphStore(parsed), renderer, &again));
    for (KeptSize& kept : parsed.sizes) {
        require(standin::readKeptGlyphs(kept) && kept.unread.empty());
        for (const auto& entry : kept.glyphs.glyphs) {
            const CachedGlyph& glyph = *entry.second;
            require(glyph.coverage.size() == static_cast<std::size_t>(glyph.width) * glyph.rows);
            require(glyph.inkedWidth <= glyph.width);
        }
    }
    for (KeptSize& kept : again.sizes) require(standin::readKeptGlyphs(kept));
    require(again.renderer == parsed.renderer && again.sizes.size() == parsed.sizes.size());
    require(again.others.size() == parsed.others.size());
    for (std::size_t i = 0; i < parsed.others.size(); ++i) {
        require(again.others[i].renderer == parsed.others[i].renderer &&
                again.others[i].sizes == parsed.others[i].sizes);
    }
    for (std::size_t i = 0; i < parsed.sizes.size(); ++i) require(sameSize(again.sizes[i], parsed.sizes[i]));
    // Made sizes are written anew and read the same.
    GlyphStoreContents third;
    require(standin::parseGlyphStore(standin::formatGlyphStore(parsed), renderer, &third));
    require(third.sizes.size() == parsed.sizes.size());
    for (std::size_t i = 0; i < parsed.sizes.size(); ++i) {
        require(standin::readKeptGlyphs(third.sizes[i]) && sameSize(third.sizes[i], parsed.sizes[i]));
    }
    return 0;
}
