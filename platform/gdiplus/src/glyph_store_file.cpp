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
#include <utility>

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
    std::string_view since(std::size_t start) const { return text_.substr(start, at_ - start); }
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

// One glyph; its coverage is copied and described only when it is made.
bool readGlyph(Reader& in, char32_t* codePoint, CachedGlyph* glyph, bool make) {
    std::uint32_t point = 0;
    std::int64_t advance = 0;
    if (!in.integer(&point) || point > kLastCodePoint || !in.integer(&glyph->index) || !readFlag(in, &glyph->drawn) ||
        !in.integer(&glyph->left) || !in.integer(&glyph->top) || !in.integer(&advance) || !in.integer(&glyph->width) ||
        !in.integer(&glyph->rows) || glyph->width > kMaxGlyphSide || glyph->rows > kMaxGlyphSide) {
        return false;
    }
    *codePoint = point;
    glyph->advance = static_cast<FT_Pos>(advance);
    const std::size_t bytes = static_cast<std::size_t>(glyph->width) * glyph->rows;
    if (!make) {
        std::string_view coverage;
        return in.view(bytes, &coverage);
    }
    if (!in.bytes(bytes, &glyph->coverage)) return false;
    describeCoverage(*glyph);  // worked out again, not taken from the file
    return true;
}

template <typename Key>
bool allDifferent(std::vector<Key>& keys) {
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// A size's glyph and kerning counts and entries, as readSize leaves them
// unread: made into glyphs, or, given null, only checked (each code point
// and each pair once).
bool readGlyphList(Reader& in, GlyphsOfSize* glyphs) {
    std::uint32_t glyphCount = 0;
    std::uint32_t kerningCount = 0;
    if (!in.integer(&glyphCount) || glyphCount > kMaxGlyphs || !in.integer(&kerningCount) ||
        kerningCount > kMaxKernings) {
        return false;
    }
    std::vector<char32_t> points;
    std::vector<std::uint64_t> pairs;
    for (std::uint32_t n = 0; n < glyphCount; ++n) {
        char32_t codePoint = 0;
        if (glyphs == nullptr) {
            CachedGlyph checked;
            if (!readGlyph(in, &codePoint, &checked, false)) return false;
            points.push_back(codePoint);
            continue;
        }
        auto glyph = std::make_shared<CachedGlyph>();
        if (!readGlyph(in, &codePoint, glyph.get(), true) ||
            !glyphs->glyphs.emplace(codePoint, std::move(glyph)).second) {
            return false;
        }
    }
    for (std::uint32_t n = 0; n < kerningCount; ++n) {
        std::uint64_t pair = 0;
        std::int64_t delta = 0;
        if (!in.integer(&pair) || !in.integer(&delta)) return false;
        if (glyphs == nullptr) {
            pairs.push_back(pair);
        } else if (!glyphs->kernings.emplace(pair, static_cast<FT_Pos>(delta)).second) {
            return false;
        }
    }
    return allDifferent(points) && allDifferent(pairs);
}

// A size's key, stamp and metrics; its glyphs are checked and left unread,
// so that a process makes only the sizes it draws with.
bool readSize(Reader& in, KeptSize* size) {
    std::uint32_t index = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t loadFlags = 0;
    std::int64_t ascender = 0;
    std::int64_t lineHeight = 0;
    if (!in.string(&size->key.path) || size->key.path.empty() || !in.integer(&index) || index > INT32_MAX ||
        !readStamp(in, &size->face) || !in.integer(&width) || !in.integer(&height) || width <= 0 || height <= 0 ||
        !in.integer(&loadFlags) || !in.integer(&ascender) || !in.integer(&lineHeight) ||
        !readFlag(in, &size->glyphs.kerning)) {
        return false;
    }
    size->key.index = static_cast<int>(index);
    size->key.width = static_cast<FT_F26Dot6>(width);
    size->key.height = static_cast<FT_F26Dot6>(height);
    size->key.loadFlags = static_cast<FT_Int32>(loadFlags);
    size->glyphs.ascender = static_cast<FT_Pos>(ascender);
    size->glyphs.lineHeight = static_cast<FT_Pos>(lineHeight);
    const std::size_t start = in.position();
    if (!readGlyphList(in, nullptr)) return false;
    const std::string_view list = in.since(start);
    size->unread.assign(list.data(), list.size());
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
    if (!size.unread.empty()) {
        out.literal(size.unread);  // as it was read
        return;
    }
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

bool readKeptGlyphs(KeptSize& size) {
    if (size.unread.empty()) return true;
    Reader in(size.unread);
    GlyphsOfSize glyphs;
    glyphs.ascender = size.glyphs.ascender;
    glyphs.lineHeight = size.glyphs.lineHeight;
    glyphs.kerning = size.glyphs.kerning;
    const bool read = readGlyphList(in, &glyphs) && in.atEnd();
    if (read) size.glyphs = std::move(glyphs);
    size.unread.clear();
    return read;
}

namespace {

// This renderer's section: its sizes, each read as readSize does.
bool readOwnSizes(std::string_view block, std::vector<KeptSize>* sizes) {
    Reader in(block);
    std::uint32_t count = 0;
    if (!in.integer(&count) || count > kMaxStoredSizes) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        KeptSize size;
        const std::size_t start = in.position();
        if (!readSize(in, &size) || in.position() - start > kMaxSizeBytes) return false;
        sizes->push_back(std::move(size));
    }
    return in.atEnd();
}

// The store from pieces of its text: readAt(at, count, &piece) gives count
// bytes from offset at, or false. The other renderers' sections are taken
// as they are when others is set, and skipped unread otherwise.
template <typename ReadAt>
bool readSections(std::size_t length, ReadAt readAt, const std::string& renderer, bool others,
                  GlyphStoreContents* contents) {
    std::size_t at = 0;
    std::string piece;
    const auto take = [&](std::size_t count) {
        if (length - at < count || !readAt(at, count, &piece)) return false;
        at += count;
        return true;
    };
    const auto takeCount = [&](std::uint32_t* value) {
        if (!take(sizeof *value)) return false;
        Reader in(piece);
        return in.integer(value);
    };
    GlyphStoreContents parsed;
    parsed.renderer = renderer;
    std::vector<std::string> seen;
    std::uint32_t sections = 0;
    if (!take(kHeader.size()) || piece != kHeader || !takeCount(&sections) || sections > kMaxStoredRenderers) {
        return false;
    }
    for (std::uint32_t n = 0; n < sections; ++n) {
        std::uint32_t nameBytes = 0;
        std::uint32_t bytes = 0;
        if (!takeCount(&nameBytes) || nameBytes > kMaxStringBytes || !take(nameBytes)) return false;
        std::string name = piece;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) return false;  // one section per renderer
        seen.push_back(name);
        if (!takeCount(&bytes)) return false;
        if (name != renderer && !others) {
            if (length - at < bytes) return false;
            at += bytes;
            continue;
        }
        if (!take(bytes)) return false;
        if (name != renderer) {
            parsed.others.push_back(OtherRenderer{std::move(name), std::exchange(piece, std::string())});
        } else if (!readOwnSizes(piece, &parsed.sizes)) {
            return false;
        }
    }
    if (!take(kEnd.size()) || piece != kEnd || at != length) return false;
    *contents = std::move(parsed);
    return true;
}

}  // namespace

bool parseGlyphStore(std::string_view text, const std::string& renderer, GlyphStoreContents* contents, bool others) {
    const auto readAt = [text](std::size_t at, std::size_t count, std::string* piece) {
        piece->assign(text.data() + at, count);
        return true;
    };
    return readSections(text.size(), readAt, renderer, others, contents);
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

bool readGlyphStore(const std::string& path, const std::string& renderer, GlyphStoreContents* contents, bool others) {
    const CacheFileReader file(path, kMaxFileBytes);
    if (!file.isOpen()) return false;
    const auto readAt = [&file](std::size_t at, std::size_t count, std::string* piece) {
        return file.read(at, count, piece);
    };
    return readSections(file.size(), readAt, renderer, others, contents);
}

bool writeGlyphStore(const std::string& path, const GlyphStoreContents& contents) {
    return writeCacheFile(path, formatGlyphStore(contents));
}

}  // namespace standin
