#include "glyph_cache.h"

#include <algorithm>
#include <memory>
#include <new>

#include "glyph_coverage.h"

namespace standin {

struct SizedFace {
    FaceFile* file = nullptr;
    FT_F26Dot6 width = 0;
    FT_F26Dot6 height = 0;
    FT_Int32 loadFlags = 0;
    GlyphsOfSize known;
};

namespace {

// Enough for the sizes and modes a process draws its labels in; a size
// holds the glyphs of many texts before it starts afresh.
constexpr std::size_t kMaxSizedFaces = 16;
constexpr std::size_t kMaxGlyphsPerSize = 1024;
constexpr std::size_t kMaxKerningsPerSize = 4096;

// Most recently used first. Reached through a pointer so that it can be
// released from the font catalog's own exit handler, whatever the order.
std::vector<std::unique_ptr<SizedFace>>* sizedFaces = nullptr;

// Makes the face's FreeType size this one; setting a size runs the font's hinting
// set-up, so it is done only when another size was set last.
bool activate(SizedFace& sized) {
    FaceFile& file = *sized.file;
    if (openFace(file) == nullptr) return false;
    if (file.activeWidth == sized.width && file.activeHeight == sized.height) return true;
    file.activeWidth = file.activeHeight = 0;  // until the size is wholly set
    const FT_Error error = FT_Set_Char_Size(file.face, sized.width, sized.height, 72, 72);
    checkFreeTypeMemory();  // a size set up without all its memory is not used
    if (error != 0) return false;
    file.activeWidth = sized.width;
    file.activeHeight = sized.height;
    return true;
}

std::uint8_t coverageOf(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (line[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1) {
        return static_cast<std::uint8_t>((line[column] * 255u + (bitmap.num_grays - 1) / 2) / (bitmap.num_grays - 1));
    }
    return 0;
}

SharedGlyph renderGlyph(SizedFace& sized, char32_t codePoint) {
    auto made = std::make_shared<CachedGlyph>();
    CachedGlyph& glyph = *made;
    if (!activate(sized)) return made;
    FT_Face face = sized.file->face;
    glyph.index = FT_Get_Char_Index(face, codePoint);
    const FT_Error error = FT_Load_Glyph(face, glyph.index, sized.loadFlags);
    // A glyph that failed for want of memory (or was made without some of
    // it) is not kept: the call fails, and the next one renders it again.
    if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
    checkFreeTypeMemory();
    if (error != 0) return made;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.drawn = true;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = slot->advance.x;
    glyph.width = bitmap.width;
    glyph.rows = bitmap.rows;
    glyph.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned column = 0; column < bitmap.width; ++column) {
            glyph.coverage[static_cast<std::size_t>(row) * bitmap.width + column] = coverageOf(bitmap, row, column);
        }
    }
    describeCoverage(glyph);
    return made;
}

}  // namespace

SizedFace* sizedFace(FaceFile& file, FT_F26Dot6 width, FT_F26Dot6 height, FT_Int32 loadFlags) {
    if (sizedFaces == nullptr) sizedFaces = new std::vector<std::unique_ptr<SizedFace>>();
    auto& faces = *sizedFaces;
    auto found = std::find_if(faces.begin(), faces.end(), [&](const std::unique_ptr<SizedFace>& sized) {
        return sized->file == &file && sized->width == width && sized->height == height &&
               sized->loadFlags == loadFlags;
    });
    if (found != faces.end()) {
        std::rotate(faces.begin(), found, found + 1);
        return faces.front().get();
    }
    auto sized = std::make_unique<SizedFace>();
    sized->file = &file;
    sized->width = width;
    sized->height = height;
    sized->loadFlags = loadFlags;
    if (!activate(*sized)) return nullptr;
    sized->known.ascender = file.face->size->metrics.ascender;
    sized->known.lineHeight = file.face->size->metrics.height;
    sized->known.kerning = FT_HAS_KERNING(file.face);
    if (faces.size() == kMaxSizedFaces) faces.pop_back();
    faces.insert(faces.begin(), std::move(sized));
    return faces.front().get();
}

FT_Pos ascender(const SizedFace& face) { return face.known.ascender; }
FT_Pos lineHeight(const SizedFace& face) { return face.known.lineHeight; }
bool hasKerning(const SizedFace& face) { return face.known.kerning; }

const SharedGlyph& glyphFor(SizedFace& face, char32_t codePoint) {
    auto& glyphs = face.known.glyphs;
    auto found = glyphs.find(codePoint);
    if (found != glyphs.end()) return found->second;
    if (glyphs.size() >= kMaxGlyphsPerSize) glyphs.clear();
    SharedGlyph glyph = renderGlyph(face, codePoint);
    return glyphs.emplace(codePoint, std::move(glyph)).first->second;
}

FT_Pos kerningBetween(SizedFace& face, FT_UInt left, FT_UInt right, FT_UInt kerningMode) {
    auto& kernings = face.known.kernings;
    const std::uint64_t pair = (static_cast<std::uint64_t>(left) << 32) | right;
    auto found = kernings.find(pair);
    if (found != kernings.end()) return found->second;
    FT_Vector delta{0, 0};
    if (!activate(face) || FT_Get_Kerning(face.file->face, left, right, kerningMode, &delta) != 0) delta.x = 0;
    checkFreeTypeMemory();
    if (kernings.size() >= kMaxKerningsPerSize) kernings.clear();
    kernings.emplace(pair, delta.x);
    return delta.x;
}

void clearGlyphCache() {
    delete sizedFaces;
    sizedFaces = nullptr;
}

}  // namespace standin
