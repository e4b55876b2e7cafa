#include "render/text_font.h"

namespace kvra2 {

namespace {

struct FallbackFamily {
    const Gdiplus::FontFamily* family;
    Gdiplus::Status status;
};

// Obtained on first need and kept for the process, failure included, so
// that no render pays for a second font lookup.
const FallbackFamily& fallbackFamily() {
    static const FallbackFamily fallback = [] {
        const Gdiplus::FontFamily* family = Gdiplus::FontFamily::GenericSansSerif();
        Gdiplus::Status status = family != nullptr ? family->GetLastStatus() : Gdiplus::OutOfMemory;
        return FallbackFamily{family, status};
    }();
    return fallback;
}

std::unique_ptr<Gdiplus::Font> fontOf(const Gdiplus::FontFamily* family, float emSize, int style) {
    // The platform's allocator gives null when it has no memory.
    return std::make_unique<Gdiplus::Font>(family, emSize, style, Gdiplus::UnitPoint);
}

}  // namespace

std::unique_ptr<Gdiplus::Font> createTextFont(const Gdiplus::WCHAR* familyName, float emSize, int style) {
    Gdiplus::FontFamily named(familyName);
    const Gdiplus::FontFamily* family = &named;
    if (named.GetLastStatus() != Gdiplus::Ok) {
        if (fallbackFamily().status != Gdiplus::Ok) return nullptr;
        family = fallbackFamily().family;
    }
    std::unique_ptr<Gdiplus::Font> font = fontOf(family, emSize, style);
    if (font == nullptr || font->GetLastStatus() != Gdiplus::Ok) {
        if (fallbackFamily().status != Gdiplus::Ok) return nullptr;
        font = fontOf(fallbackFamily().family, emSize, style);
    }
    return font;  // usable after the named family is released
}

}  // namespace kvra2
