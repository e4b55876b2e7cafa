#include "writers/pdf_text.h"

#include "text_conversion.h"
#include "writers/line_glyphs.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace kvra2 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// UTF-16 from the platform's conversion, pairs joined, lone halves replaced.
std::string utf8OfUnits(const std::vector<char16_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = kReplacement;
        }
        appendUtf8(c, out);
    }
    return out;
}

// fontconfig's answers for the PDF writer, from a configuration of its own
// that is released at exit, as the platform releases its one: fontconfig's
// default configuration is never released, and its blocks, held through
// offsets, look leaked to a leak checker.
class FontConfiguration {
public:
    FontConfiguration() : config_(FcInitLoadConfigAndFonts()) {}
    ~FontConfiguration() {
        if (config_ != nullptr) FcConfigDestroy(config_);
    }
    FontConfiguration(const FontConfiguration&) = delete;
    FontConfiguration& operator=(const FontConfiguration&) = delete;
    FcConfig* get() const { return config_; }

private:
    FcConfig* config_;
};

FcConfig* fontConfiguration() {
    static const FontConfiguration configuration;
    return configuration.get();
}

}  // namespace

cairo_font_face_t* pdfFontFace(const char* family, bool bold) {
    FcConfig* config = fontConfiguration();
    if (config == nullptr) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    // A family left out for want of memory would match another face.
    if (!FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family)) ||
        !FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif")) ||
        !FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR)) {
        FcPatternDestroy(pattern);
        errno = ENOMEM;
        return nullptr;
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return nullptr;
    // The face keeps its own reference to the pattern.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        if (cairo_font_face_status(face) == CAIRO_STATUS_NO_MEMORY) errno = ENOMEM;
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

// One cairo face of each weight for the process, over a FreeType face
// that only cairo uses (and locks): cairo keeps faces and their scaled
// fonts in caches of its own, beyond any one document.
cairo_font_face_t* builtInPdfFontFace(bool bold) {
    static std::mutex made;
    static cairo_font_face_t* faces[2] = {nullptr, nullptr};
    std::lock_guard<std::mutex> lock(made);
    cairo_font_face_t*& face = faces[bold ? 1 : 0];
    if (face == nullptr) {
        FT_Face ftFace = keptBuiltInFace(bold);
        if (ftFace == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
        cairo_font_face_t* created = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        if (cairo_font_face_status(created) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(created);
            errno = ENOMEM;
            return nullptr;
        }
        face = created;
    }
    return cairo_font_face_reference(face);
}

std::string utf8Of(const char* text, TextCharset charset) {
    std::string out;
    if (charset == TextCharset::Latin1) {
        // Latin-1 bytes are the code points of the same number.
        for (const char* c = text; *c != '\0'; ++c) appendUtf8(static_cast<unsigned char>(*c), out);
        return out;
    }
    int count = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
    if (count <= 1) return out;
    std::vector<char16_t> units(static_cast<std::size_t>(count));
    MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, units.data(), count);
    units.pop_back();  // the terminator
    return utf8OfUnits(units);
}

}  // namespace kvra2
