// Font families (installed ones, by name, or the generic sans-serif, or
// those of a private collection of faces in memory) and the fonts made
// from them.
#ifndef KVRA2_PLATFORM_GDIPLUS_FONT_H
#define KVRA2_PLATFORM_GDIPLUS_FONT_H

#include <mutex>

#include "gdiplus_base.h"

namespace Gdiplus {

class Font;
class FontFamily;
class Graphics;

// The installed collection is the platform's own (a null collection);
// only private collections are objects.
class FontCollection : public GdiplusBase, protected Detail::LastStatus {
public:
    friend class FontFamily;
    using LastStatus::GetLastStatus;

    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

protected:
    FontCollection() : nativeFontCollection(nullptr) {}
    ~FontCollection() = default;

    GpFontCollection* nativeFontCollection;
};

// Faces added from memory: the memory must stay valid and unchanged while
// the collection lives, and fonts made from its families must go first.
class PrivateFontCollection : public FontCollection {
public:
    PrivateFontCollection() { lastResult = DllExports::GdipNewPrivateFontCollection(&nativeFontCollection); }
    ~PrivateFontCollection() { DllExports::GdipDeletePrivateFontCollection(&nativeFontCollection); }

    Status AddMemoryFont(const void* memory, INT length) {
        return SetStatus(DllExports::GdipPrivateAddMemoryFont(nativeFontCollection, memory, length));
    }
};

class FontFamily : public GdiplusBase, protected Detail::LastStatus {
public:
    friend class Font;
    using LastStatus::GetLastStatus;

    FontFamily() : LastStatus(Ok), nativeFamily(nullptr) {}
    // The installed fonts without a collection, else the collection's own.
    explicit FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr) : nativeFamily(nullptr) {
        lastResult = DllExports::GdipCreateFontFamilyFromName(
            name, fontCollection != nullptr ? fontCollection->nativeFontCollection : nullptr, &nativeFamily);
    }
    ~FontFamily() { DllExports::GdipDeleteFontFamily(nativeFamily); }

    // One object for the life of the process; null when there was no memory
    // for it. Memory running out is not kept: the next call tries again.
    static const FontFamily* GenericSansSerif() {
        static std::mutex made;
        static FontFamily* family = nullptr;
        std::lock_guard<std::mutex> lock(made);
        if (family != nullptr) return family;
        GpFontFamily* native = nullptr;
        Status status = DllExports::GdipGetGenericFontFamilySansSerif(&native);
        if (status == OutOfMemory) return nullptr;
        family = new FontFamily(native, status);
        if (family == nullptr) DllExports::GdipDeleteFontFamily(native);
        return family;
    }

    Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const {
        return SetStatus(DllExports::GdipGetFamilyName(nativeFamily, name, language));
    }
    BOOL IsAvailable() const { return nativeFamily != nullptr; }

    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

protected:
    FontFamily(GpFontFamily* family, Status status) : LastStatus(status), nativeFamily(family) {}

    GpFontFamily* nativeFamily;
};

class Font : public GdiplusBase, protected Detail::LastStatus {
public:
    friend class Graphics;
    using LastStatus::GetLastStatus;

    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint)
        : nativeFont(nullptr) {
        lastResult = DllExports::GdipCreateFont(family != nullptr ? family->nativeFamily : nullptr, emSize, style, unit,
                                                &nativeFont);
    }
    ~Font() { DllExports::GdipDeleteFont(nativeFont); }

    REAL GetSize() const {
        REAL size = 0;
        SetStatus(DllExports::GdipGetFontSize(nativeFont, &size));
        return size;
    }
    Unit GetUnit() const {
        Unit unit = UnitPoint;
        SetStatus(DllExports::GdipGetFontUnit(nativeFont, &unit));
        return unit;
    }
    INT GetStyle() const {
        INT style = FontStyleRegular;
        SetStatus(DllExports::GdipGetFontStyle(nativeFont, &style));
        return style;
    }
    BOOL IsAvailable() const { return nativeFont != nullptr; }

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

protected:
    GpFont* nativeFont;
};

}  // namespace Gdiplus

#endif
