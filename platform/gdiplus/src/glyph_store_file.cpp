// A binary file, integers little-endian, strings as a 32-bit length and
// their bytes; one section per renderer, this process's own first:
//
//   "kvra2-glyphs 2\n"  sections(u32)  section...  "end\n"
//   section: renderer(string) bytes(u32) sizes(u32) size...   (bytes: from sizes on)
//   size:   path(string) index(u32) stamp width(i64) height(i64) loadFlags(u32)
//           ascender(i64) lineHeight(i64) kerning(u8) glyphs(u32) kernings(u32)
//   stamp:  present(u8) size(i64) mtime-ns(i64) ctime-ns(i64) inode(u64)
//   glyph:  codePoint(u32) index(u32) drawn(u8) left(i32) top(i32) advance(i64)
//           width(u32) rows(u32) coverage(width × rows bytes)
//   kerning: pair(u64) delta(i64)
//
// Another renderer's section is kept as it is, unread.
#include "glyph_store_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "cache_folder.h"
#include "glyph_coverage.h"

namespace standin {
namespace {

constexpr std::string_view kHeader = "kvra2-glyphs 2\n";
constexpr std::string_view kEnd = "end\n";
constexpr std::size_t kMaxFileBytes = 4u << 20;
constexpr std::size_t kMaxSizeBytes = 1u << 20;
constexpr std::size_t kMaxStringBytes = 4096;
constexpr std::uint32_t kMaxGlyphs = 1024;
constexpr std::uint32_t kMaxKernings = 4096;
constexpr std::uint32_t kMaxGlyphSide = 1u << 14;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// --- reading ---------------------------------------------------------------

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool literal(std::string_view expected) {
        if (text_.substr(at_, expected.size()) != expected) return false;
        at_ += expected.size();
        return true;
    }
    template <typename Int>
    bool integer(Int* value) {
        std::uint64_t bits = 0;
        if (text_.size() - at_ < sizeof(Int)) return false;
        for (std::size_t i = 0; i < sizeof(Int); ++i) {
            bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(text_[at_ + i])) << (8 * i);
        }
        at_ += sizeof(Int);
        *value = static_cast<Int>(bits);
        return true;
    }
    bool string(std::string* value) {
        std::uint32_t length = 0;
        if (!integer(&length) || length > kMaxStringBytes || text_.size() - at_ < length) return false;
        value->assign(text_.data() + at_, length);
        at_ += length;
        return true;
    }
    bool view(std::size_t count, std::string_view* value) {
        if (text_.size() - at_ < count) return false;
        *value = text_.substr(at_, count);
        at_ += count;
        return true;
    }
    bool bytes(std::size_t count, std::vector<std::uint8_t>* value) {
        if (text_.size() - at_ < count) return false;
        value->assign(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                      text_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return true;
    }
    bool atEnd() const { return at_ == text_.size(); }
    std::size_t position() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool readFlag(Reader& in, bool* value) {
    std::uint8_t byte = 0;
    if (!in.integer(&byte) || byte > 1) return false;
    *value = byte == 1;
    return true;
}

bool readStamp(Reader& in, FileStamp* stamp) {
    return readFlag(in, &stamp->present) && in.integer(&stamp->size) && in.integer(&stamp->modifiedNs) &&
           in.integer(&stamp->changedNs) && in.integer(&stamp->inode) && stamp->size >= 0;
}

bool readGlyph(Reader& in, char32_t* codePoint, CachedGlyph* glyph) {
    std::uint32_t point = 0;
    std::int64_t advance = 0;
    if (!in.integer(&point) || point > kLastCodePoint || !in.integer(&glyph->index) || !readFlag(in, &glyph->drawn) ||
        !in.integer(&glyph->left) || !in.integer(&glyph->top) || !in.integer(&advance) || !in.integer(&glyph->width) ||
        !in.integer(&glyph->rows) || glyph->width > kMaxGlyphSide || glyph->rows > kMaxGlyphSide) {
        return false;
    }
    *codePoint = point;
    glyph->advance = static_cast<FT_Pos>(advance);
    if (!in.bytes(static_cast<std::size_t>(glyph->width) * glyph->rows, &glyph->coverage)) return false;
    describeCoverage(*glyph);  // worked out again, not taken from the file
    return true;
}

bool readSize(Reader& in, KeptSize* size) {
    std::uint32_t index = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t loadFlags = 0;
    std::int64_t ascender = 0;
    std::int64_t lineHeight = 0;
    std::uint32_t glyphs = 0;
    std::uint32_t kernings = 0;
    if (!in.string(&size->key.path) || size->key.path.empty() || !in.integer(&index) || index > INT32_MAX ||
        !readStamp(in, &size->face) || !in.integer(&width) || !in.integer(&height) || width <= 0 || height <= 0 ||
        !in.integer(&loadFlags) || !in.integer(&ascender) || !in.integer(&lineHeight) ||
        !readFlag(in, &size->glyphs.kerning) || !in.integer(&glyphs) || glyphs > kMaxGlyphs || !in.integer(&kernings) ||
        kernings > kMaxKernings) {
        return false;
    }
    size->key.index = static_cast<int>(index);
    size->key.width = static_cast<FT_F26Dot6>(width);
    size->key.height = static_cast<FT_F26Dot6>(height);
    size->key.loadFlags = static_cast<FT_Int32>(loadFlags);
    size->glyphs.ascender = static_cast<FT_Pos>(ascender);
    size->glyphs.lineHeight = static_cast<FT_Pos>(lineHeight);
    for (std::uint32_t n = 0; n < glyphs; ++n) {
        auto glyph = std::make_shared<CachedGlyph>();
        char32_t codePoint = 0;
        if (!readGlyph(in, &codePoint, glyph.get())) return false;
        if (!size->glyphs.glyphs.emplace(codePoint, std::move(glyph)).second) return false;
    }
    for (std::uint32_t n = 0; n < kernings; ++n) {
        std::uint64_t pair = 0;
        std::int64_t delta = 0;
        if (!in.integer(&pair) || !in.integer(&delta)) return false;
        if (!size->glyphs.kernings.emplace(pair, static_cast<FT_Pos>(delta)).second) return false;
    }
    return true;
}

// --- writing ---------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::string* out) : out_(out) {}

    void literal(std::string_view text) { out_->append(text.data(), text.size()); }
    template <typename Int>
    void integer(Int value) {
        const auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(Int); ++i) out_->push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    void string(const std::string& value) {
        integer(static_cast<std::uint32_t>(value.size()));
        literal(value);
    }
    void flag(bool value) { integer(static_cast<std::uint8_t>(value ? 1 : 0)); }

private:
    std::string* out_;
};

bool keepable(const KeptSize& size) {
    return !size.key.path.empty() && size.key.path.size() <= kMaxStringBytes && size.key.index >= 0 &&
           size.key.width > 0 && size.key.height > 0 && size.glyphs.glyphs.size() <= kMaxGlyphs &&
           size.glyphs.kernings.size() <= kMaxKernings;
}

void writeStamp(Writer& out, const FileStamp& stamp) {
    out.flag(stamp.present);
    out.integer(static_cast<std::int64_t>(stamp.size));
    out.integer(static_cast<std::int64_t>(stamp.modifiedNs));
    out.integer(static_cast<std::int64_t>(stamp.changedNs));
    out.integer(static_cast<std::uint64_t>(stamp.inode));
}

void writeSize(Writer& out, const KeptSize& size) {
    out.string(size.key.path);
    out.integer(static_cast<std::uint32_t>(size.key.index));
    writeStamp(out, size.face);
    out.integer(static_cast<std::int64_t>(size.key.width));
    out.integer(static_cast<std::int64_t>(size.key.height));
    out.integer(static_cast<std::uint32_t>(size.key.loadFlags));
    out.integer(static_cast<std::int64_t>(size.glyphs.ascender));
    out.integer(static_cast<std::int64_t>(size.glyphs.lineHeight));
    out.flag(size.glyphs.kerning);
    out.integer(static_cast<std::uint32_t>(size.glyphs.glyphs.size()));
    out.integer(static_cast<std::uint32_t>(size.glyphs.kernings.size()));
    for (const auto& [codePoint, glyph] : size.glyphs.glyphs) {
        out.integer(static_cast<std::uint32_t>(codePoint));
        out.integer(static_cast<std::uint32_t>(glyph->index));
        out.flag(glyph->drawn);
        out.integer(static_cast<std::int32_t>(glyph->left));
        out.integer(static_cast<std::int32_t>(glyph->top));
        out.integer(static_cast<std::int64_t>(glyph->advance));
        out.integer(static_cast<std::uint32_t>(glyph->width));
        out.integer(static_cast<std::uint32_t>(glyph->rows));
        out.literal(std::string_view(reinterpret_cast<const char*>(glyph->coverage.data()), glyph->coverage.size()));
    }
    for (const auto& [pair, delta] : size.glyphs.kernings) {
        out.integer(static_cast<std::uint64_t>(pair));
        out.integer(static_cast<std::int64_t>(delta));
    }
}

bool glyphsKeepable(const GlyphsOfSize& glyphs) {
    return std::all_of(glyphs.glyphs.begin(), glyphs.glyphs.end(), [](const auto& entry) {
        const CachedGlyph& glyph = *entry.second;
        return entry.first <= kLastCodePoint && glyph.width <= kMaxGlyphSide && glyph.rows <= kMaxGlyphSide &&
               glyph.coverage.size() == static_cast<std::size_t>(glyph.width) * glyph.rows;
    });
}

}  // namespace

std::string glyphStorePath() { return cacheFilePath("glyphs.cache"); }

bool parseGlyphStore(std::string_view text, const std::string& renderer, GlyphStoreContents* contents) {
    Reader in(text);
    GlyphStoreContents parsed;
    parsed.renderer = renderer;
    std::uint32_t sections = 0;
    if (!in.literal(kHeader) || !in.integer(&sections) || sections > kMaxStoredRenderers) return false;
    bool ownSeen = false;
    for (std::uint32_t n = 0; n < sections; ++n) {
        OtherRenderer section;
        std::uint32_t bytes = 0;
        std::string_view block;
        if (!in.string(&section.renderer) || !in.integer(&bytes) || !in.view(bytes, &block)) return false;
        const bool own = section.renderer == renderer;
        if ((own && ownSeen) ||
            std::any_of(parsed.others.begin(), parsed.others.end(),
                        [&](const OtherRenderer& other) { return other.renderer == section.renderer; })) {
            return false;  // one section per renderer
        }
        if (!own) {
            section.sizes.assign(block.data(), block.size());
            parsed.others.push_back(std::move(section));
            continue;
        }
        ownSeen = true;
        Reader sizesIn(block);
        std::uint32_t sizes = 0;
        if (!sizesIn.integer(&sizes) || sizes > kMaxStoredSizes) return false;
        for (std::uint32_t k = 0; k < sizes; ++k) {
            KeptSize size;
            const std::size_t start = sizesIn.position();
            if (!readSize(sizesIn, &size) || sizesIn.position() - start > kMaxSizeBytes) return false;
            parsed.sizes.push_back(std::move(size));
        }
        if (!sizesIn.atEnd()) return false;
    }
    if (!in.literal(kEnd) || !in.atEnd()) return false;
    *contents = std::move(parsed);
    return true;
}

std::string formatGlyphStore(const GlyphStoreContents& contents) {
    // This renderer's sizes first, as many as fit.
    std::string own;
    Writer ownOut(&own);
    ownOut.integer(std::uint32_t{0});
    std::uint32_t kept = 0;
    std::string sizeText;
    const std::size_t room = kMaxFileBytes - kHeader.size() - kEnd.size() - 12 - kMaxStringBytes;
    for (const KeptSize& size : contents.sizes) {
        if (kept == kMaxStoredSizes) break;
        if (!keepable(size) || !glyphsKeepable(size.glyphs)) continue;
        sizeText.clear();
        Writer sizeOut(&sizeText);
        writeSize(sizeOut, size);
        if (sizeText.size() > kMaxSizeBytes) continue;
        if (own.size() + sizeText.size() > room) break;
        own += sizeText;
        ++kept;
    }
    for (std::size_t i = 0; i < 4; ++i) own[i] = static_cast<char>((kept >> (8 * i)) & 0xFF);

    std::string text;
    Writer out(&text);
    out.literal(kHeader);
    const std::size_t countAt = text.size();
    out.integer(std::uint32_t{0});
    std::uint32_t sections = 0;
    auto section = [&](const std::string& renderer, const std::string& sizes) {
        if (sections == kMaxStoredRenderers || renderer.size() > kMaxStringBytes ||
            text.size() + 8 + renderer.size() + sizes.size() + kEnd.size() > kMaxFileBytes) {
            return;
        }
        out.string(renderer);
        out.integer(static_cast<std::uint32_t>(sizes.size()));
        out.literal(sizes);
        ++sections;
    };
    if (kept > 0) section(contents.renderer, own);  // an empty section would take another's place
    for (const OtherRenderer& other : contents.others) {
        if (other.renderer != contents.renderer) section(other.renderer, other.sizes);
    }
    for (std::size_t i = 0; i < 4; ++i) text[countAt + i] = static_cast<char>((sections >> (8 * i)) & 0xFF);
    out.literal(kEnd);
    return text;
}

bool readGlyphStore(const std::string& path, const std::string& renderer, GlyphStoreContents* contents) {
    std::string text;
    return readCacheFile(path, kMaxFileBytes, &text) && parseGlyphStore(text, renderer, contents);
}

bool writeGlyphStore(const std::string& path, const GlyphStoreContents& contents) {
    return writeCacheFile(path, formatGlyphStore(contents));
}

}  // namespace standin
