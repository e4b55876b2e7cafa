#include "writers/line_glyphs.h"

#include "render/builtin_face.h"
#include "render/utf16_text.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <new>

namespace kvra2 {

namespace {

constexpr double kPointsPerInch = 72.0;
// The platform's own millimetre, in double precision, and its limits: the
// largest em it draws and the farthest origin.
constexpr double kMmPerInch = 25.4;
constexpr double kMaxEmPixels = 8192.0;
constexpr double kMaxOriginPixels = 1e12;
constexpr double kDefaultGlyphDpi = 300.0;

// The library's FreeType and its faces of the built-in bytes: one of each
// weight for the layouts and outlines here (used under the mutex), one for
// a renderer that keeps its own. Released with the library at exit.
class BuiltInFaces {
public:
    ~BuiltInFaces() {
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }

    std::mutex mutex;

    // Under the mutex; null when FreeType cannot read the bytes, memory
    // running out throws.
    FT_Face face(bool bold, bool kept = false) {
        FT_Face& slot = (kept ? kept_ : shared_)[bold ? 1 : 0];
        if (slot != nullptr) return slot;
        if (library_ == nullptr) {
            const FT_Error error = FT_Init_FreeType(&library_);
            if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
            if (error != 0) return nullptr;
        }
        const FaceBytes bytes = builtInFaceBytes(bold);
        const FT_Error error = FT_New_Memory_Face(library_, bytes.data, static_cast<FT_Long>(bytes.size), 0, &slot);
        if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
        if (error != 0) slot = nullptr;
        return slot;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face shared_[2] = {nullptr, nullptr};
    FT_Face kept_[2] = {nullptr, nullptr};
};

BuiltInFaces faces;

std::int64_t floorToPixel(std::int64_t value26d6) {
    return value26d6 >= 0 ? value26d6 / 64 : -((-value26d6 + 63) / 64);
}

// The code points of the line as the platform reads its UTF-16 text.
std::u32string codePointsOf(const TextPlacement& line) {
    PlatformText text;
    toPlatformText(line.text, line.charset, &text);
    std::u32string points;
    for (int i = 0; i < text.length; ++i) {
        const char16_t unit = text.units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.length && text.units[i + 1] >= 0xDC00 &&
            text.units[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text.units[++i] - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            points.push_back(0xFFFD);
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

struct PathWriter {
    std::string* path;
    double scale;  // user units per font unit
    double x;      // the glyph's origin in user units
    double y;
    std::string (*number)(double);
    bool open = false;  // a contour is being written

    void close() {
        if (open) *path += 'Z';
        open = false;
    }
    void point(const FT_Vector* p) {
        *path += number(x + static_cast<double>(p->x) * scale);
        *path += ' ';
        *path += number(y - static_cast<double>(p->y) * scale);
    }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* writer = static_cast<PathWriter*>(user);
    // Every contour is closed: the fill does not depend on it.
    writer->close();
    *writer->path += 'M';
    writer->point(to);
    writer->open = true;
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* writer = static_cast<PathWriter*>(user);
    *writer->path += 'L';
    writer->point(to);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* writer = static_cast<PathWriter*>(user);
    *writer->path += 'Q';
    writer->point(control);
    *writer->path += ' ';
    writer->point(to);
    return 0;
}

int cubicTo(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
    auto* writer = static_cast<PathWriter*>(user);
    *writer->path += 'C';
    writer->point(first);
    *writer->path += ' ';
    writer->point(second);
    *writer->path += ' ';
    writer->point(to);
    return 0;
}

}  // namespace

// As the platform lays a line out (its text_layout.cpp): the em in 26.6
// pixels, the hinting of the bitmap's mode, hinted advances and the face's
// kerning pairs from the pen's start on the line origin's 26.6 pixel, each
// glyph drawn from the pixel nearest to the pen.
LineGlyphs builtInLineGlyphs(const TextPlacement& line) {
    LineGlyphs laid;
    const double dpi = line.glyphDpi > 0 ? static_cast<double>(line.glyphDpi) : kDefaultGlyphDpi;
    const double pixelsPerMm = dpi / kMmPerInch;
    laid.em = static_cast<double>(line.emSize) * kMmPerInch / kPointsPerInch;
    const std::u32string points = codePointsOf(line);
    std::lock_guard<std::mutex> lock(faces.mutex);
    FT_Face face = faces.face(line.bold);
    if (face == nullptr) return laid;
    const double emPixels = static_cast<double>(line.emSize) * (dpi / kPointsPerInch);
    const double originX = static_cast<double>(line.originX) * pixelsPerMm;
    const double originY = static_cast<double>(line.originY) * pixelsPerMm;
    // Where the bitmap draws no line, there is none here either.
    if (!(emPixels <= kMaxEmPixels) || !(std::fabs(originX) < kMaxOriginPixels) ||
        !(std::fabs(originY) < kMaxOriginPixels)) {
        return laid;
    }
    const FT_F26Dot6 size = std::max<FT_F26Dot6>(1, std::lround(emPixels * 64));
    if (FT_Set_Char_Size(face, size, size, 72, 72) != 0) return laid;
    const FT_Int32 loadFlags = line.glyphsAntiAliased ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO;
    const FT_UInt kerningMode = line.glyphsAntiAliased ? FT_KERNING_UNFITTED : FT_KERNING_DEFAULT;
    const bool kerning = FT_HAS_KERNING(face);
    std::int64_t pen = std::llround(originX * 64);
    const std::int64_t baseline = std::llround(originY * 64) + face->size->metrics.ascender;
    laid.baseline = static_cast<double>(floorToPixel(baseline + 32)) / pixelsPerMm;
    FT_UInt previous = 0;
    for (char32_t point : points) {
        if (point == U'\r' || point == U'\n') continue;
        const FT_UInt index = FT_Get_Char_Index(face, point);
        if (kerning && previous != 0 && index != 0) {
            FT_Vector delta{0, 0};
            if (FT_Get_Kerning(face, previous, index, kerningMode, &delta) == 0) pen += delta.x;
        }
        previous = index;
        const FT_Error error = FT_Load_Glyph(face, index, loadFlags);
        if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
        if (error != 0) continue;
        laid.glyphs.push_back({index, static_cast<double>(floorToPixel(pen + 32)) / pixelsPerMm});
        pen += face->glyph->advance.x;
    }
    return laid;
}

std::string builtInLinePath(const LineGlyphs& line, bool bold, double perMm, std::string (*number)(double)) {
    std::string path;
    std::lock_guard<std::mutex> lock(faces.mutex);
    FT_Face face = faces.face(bold);
    if (face == nullptr) return path;
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    const double scale = line.em * perMm / face->units_per_EM;
    for (const LineGlyph& glyph : line.glyphs) {
        const FT_Error error = FT_Load_Glyph(face, glyph.index, FT_LOAD_NO_SCALE);
        if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
        if (error != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        PathWriter writer{&path, scale, glyph.x * perMm, line.baseline * perMm, number};
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &writer);
        writer.close();
    }
    return path;
}

FT_Face keptBuiltInFace(bool bold) {
    std::lock_guard<std::mutex> lock(faces.mutex);
    try {
        return faces.face(bold, true);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace kvra2
