#include "render/text_font.h"

#include "render/builtin_face.h"
#include "render/utf16_text.h"

#include <mutex>

namespace kvra2 {

namespace {

// The generic family, once it has been had, is kept for the process, so
// that no render pays for a second font lookup. A failure is not kept:
// memory may have run out only for the moment, and the next render asks
// again.
class FallbackFamily {
public:
    const Gdiplus::FontFamily* get(Gdiplus::Status* failure) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (family_ != nullptr) return family_;
        const Gdiplus::FontFamily* family = Gdiplus::FontFamily::GenericSansSerif();
        const Gdiplus::Status status = family == nullptr        ? Gdiplus::OutOfMemory
                                       : !family->IsAvailable() ? Gdiplus::FontFamilyNotFound
                                                                : Gdiplus::Ok;
        if (status != Gdiplus::Ok) {
            *failure = status;
            return nullptr;
        }
        family_ = family;
        return family_;
    }

private:
    std::mutex mutex_;
    const Gdiplus::FontFamily* family_ = nullptr;
};

FallbackFamily fallback;

// The platform's collection of the built-in faces, made once for the
// process and never deleted: fonts of its families may be in use on any
// thread until the end. A failure is not kept, as above.
class BuiltInCollection {
public:
    const Gdiplus::FontCollection* get(Gdiplus::Status* failure) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (collection_ != nullptr) return collection_;
        auto* made = new Gdiplus::PrivateFontCollection;
        if (made == nullptr) {
            *failure = Gdiplus::OutOfMemory;
            return nullptr;
        }
        Gdiplus::Status status = made->GetLastStatus();
        for (bool bold : {false, true}) {
            const FaceBytes face = builtInFaceBytes(bold);
            if (status == Gdiplus::Ok) status = made->AddMemoryFont(face.data, static_cast<INT>(face.size));
        }
        if (status != Gdiplus::Ok) {
            delete made;
            *failure = status;
            return nullptr;
        }
        collection_ = made;
        return collection_;
    }

private:
    std::mutex mutex_;
    Gdiplus::PrivateFontCollection* collection_ = nullptr;
};

BuiltInCollection builtIn;

std::unique_ptr<Gdiplus::Font> builtInFont(float emSize, int style, Gdiplus::Status* failure) {
    const Gdiplus::FontCollection* collection = builtIn.get(failure);
    if (collection == nullptr) return nullptr;
    PlatformText name;
    toPlatformText(kBuiltInFamily, &name);
    Gdiplus::FontFamily family(name.units, collection);
    const Gdiplus::Status found = family.GetLastStatus();  // which the call resets
    if (found != Gdiplus::Ok) {
        *failure = found;
        return nullptr;
    }
    auto font = std::make_unique<Gdiplus::Font>(&family, emSize, style, Gdiplus::UnitPoint);
    const Gdiplus::Status made = font == nullptr ? Gdiplus::OutOfMemory : font->GetLastStatus();
    if (made != Gdiplus::Ok) {
        *failure = made;
        return nullptr;
    }
    return font;
}

std::unique_ptr<Gdiplus::Font> fontOf(const Gdiplus::FontFamily* family, float emSize, int style) {
    // The platform's allocator gives null when it has no memory.
    return std::make_unique<Gdiplus::Font>(family, emSize, style, Gdiplus::UnitPoint);
}

}  // namespace

std::unique_ptr<Gdiplus::Font> createTextFont(const Gdiplus::WCHAR* familyName, float emSize, int style,
                                              Gdiplus::Status* failure) {
    Gdiplus::FontFamily named(familyName);
    const Gdiplus::FontFamily* family = &named;
    if (named.GetLastStatus() != Gdiplus::Ok) {
        // Memory running out is no sign that the family is missing.
        if (named.GetLastStatus() == Gdiplus::OutOfMemory) {
            *failure = Gdiplus::OutOfMemory;
            return nullptr;
        }
        family = fallback.get(failure);
        if (family == nullptr) return nullptr;
    }
    std::unique_ptr<Gdiplus::Font> font = fontOf(family, emSize, style);
    if (font == nullptr || font->GetLastStatus() != Gdiplus::Ok) {
        if (font != nullptr && font->GetLastStatus() == Gdiplus::OutOfMemory) {
            *failure = Gdiplus::OutOfMemory;
            return nullptr;
        }
        const Gdiplus::FontFamily* generic = fallback.get(failure);
        if (generic == nullptr) return nullptr;
        font = fontOf(generic, emSize, style);
        if (font == nullptr) {
            *failure = Gdiplus::OutOfMemory;
            return nullptr;
        }
    }
    return font;  // usable after the named family is released
}

std::unique_ptr<Gdiplus::Font> createLineFont(const char* family, bool builtInFace, float emSize, bool bold,
                                              Gdiplus::Status* failure) {
    const int style = bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    if (builtInFace) return builtInFont(emSize, style, failure);
    PlatformText name;
    toPlatformText(family, &name);
    return createTextFont(name.units, emSize, style, failure);
}

}  // namespace kvra2
