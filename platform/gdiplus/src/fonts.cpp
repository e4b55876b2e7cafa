// Font families (installed ones, or a private collection's, by exact name
// without regard to case; no substitutes) and fonts made from them.
#include <cmath>
#include <new>
#include <string>

#include "flat_api_guard.h"
#include "font_objects.h"
#include "glyph_cache.h"
#include "platform_state.h"
#include "private_fonts.h"
#include "thread_scratch.h"
#include "unicode_text.h"

using namespace Gdiplus;
using standin::FamilyEntry;
using standin::FamilyObject;
using standin::FontObject;

namespace {

// Kept by the thread: its room is there for the next name. A label makes
// the same family and font several times, so the thread also keeps its
// last answers, good while the catalog's generation stands: asked again,
// they are given without the font lock that every drawing thread takes.
struct FamilyNameScratch {
    std::string utf8;
    bool answered = false;  // the answer below is kept
    std::string askedName;
    const FamilyEntry* found = nullptr;  // null: not installed
    unsigned foundIn = 0;
};

struct FaceChoice {
    const FamilyEntry* asked = nullptr;  // the family object's entry
    bool askedGeneric = false;
    INT style = 0;
    const FamilyEntry* entry = nullptr;
    standin::FaceFile* face = nullptr;  // null: nothing kept
    unsigned madeIn = 0;
};

bool keptFamilyAnswer(const FamilyNameScratch& scratch) {
    return scratch.answered && scratch.foundIn == standin::catalogGeneration() && scratch.askedName == scratch.utf8;
}

bool keptFaceAnswer(const FaceChoice* choice, const FamilyObject& asked, INT style) {
    return choice != nullptr && choice->face != nullptr && choice->asked == asked.family &&
           choice->askedGeneric == asked.genericSansSerif && choice->style == style &&
           choice->madeIn == standin::catalogGeneration();
}

GpStatus makeFamily(const FamilyEntry* entry, GpFontFamily** fontFamily, bool genericSansSerif = false) {
    if (entry == nullptr) return FontFamilyNotFound;
    auto* family = new (std::nothrow) FamilyObject;
    if (family == nullptr) return standin::outOfMemory();
    family->family = entry;
    family->genericSansSerif = genericSansSerif;
    *fontFamily = family;
    return Ok;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

// A null collection is the installed fonts; a private collection's
// families are found in it alone.
extern "C" GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                                 GpFontFamily** fontFamily) {
    if (fontFamily == nullptr) return InvalidParameter;
    *fontFamily = nullptr;
    if (name == nullptr) return InvalidParameter;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    return standin::guarded([&] {
        FamilyNameScratch* scratch = standin::ThreadScratch<FamilyNameScratch>::get();
        if (scratch == nullptr) return standin::outOfMemory();
        if (!standin::utf16ToUtf8(name, standin::utf16Length(name), &scratch->utf8)) return FontFamilyNotFound;
        if (fontCollection != nullptr) {
            auto lock = standin::fontLock();
            return makeFamily(standin::findPrivateFamily(fontCollection, scratch->utf8), fontFamily);
        }
        if (keptFamilyAnswer(*scratch)) return makeFamily(scratch->found, fontFamily);
        auto lock = standin::fontLock();
        const FamilyEntry* found = standin::findInstalledFamily(scratch->utf8);
        scratch->answered = false;
        scratch->askedName = scratch->utf8;
        scratch->found = found;
        scratch->foundIn = standin::catalogGeneration();
        scratch->answered = true;
        return makeFamily(found, fontFamily);
    });
}

extern "C" GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily) {
    if (nativeFamily == nullptr) return InvalidParameter;
    *nativeFamily = nullptr;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    return standin::guarded([&] {
        auto lock = standin::fontLock();
        return makeFamily(standin::genericSansSerifFamily(), nativeFamily, true);
    });
}

// The name is cut to LF_FACESIZE - 1 units.
extern "C" GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID) {
    if (family == nullptr || name == nullptr) return InvalidParameter;
    name[0] = 0;
    return standin::guarded([&] {
        std::u16string utf16Name;
        std::string utf8Name;
        {
            auto lock = standin::fontLock();
            const FamilyEntry* entry = standin::entryOf(*standin::asFamily(family));
            if (entry == nullptr) return FontFamilyNotFound;
            utf8Name = entry->name;
        }
        standin::toUtf16("UTF-8", utf8Name.data(), utf8Name.size(), true, &utf16Name);
        std::size_t length = 0;
        for (; length < utf16Name.size() && length + 1 < LF_FACESIZE; ++length) name[length] = utf16Name[length];
        name[length] = 0;
        return Ok;
    });
}

extern "C" GpStatus GdipDeleteFontFamily(GpFontFamily* fontFamily) {
    if (fontFamily == nullptr) return InvalidParameter;
    delete static_cast<FamilyObject*>(fontFamily);
    return Ok;
}

// Sizes in display units are refused, as GDI+ does.
extern "C" GpStatus GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, Unit unit, GpFont** font) {
    if (font == nullptr) return InvalidParameter;
    *font = nullptr;
    if (fontFamily == nullptr || !(emSize > 0) || !std::isfinite(emSize)) return InvalidParameter;
    if (unit < UnitWorld || unit > UnitMillimeter || unit == UnitDisplay) return InvalidParameter;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    return standin::guarded([&] {
        const FamilyObject& asked = *standin::asFamily(fontFamily);
        FaceChoice* choice = standin::ThreadScratch<FaceChoice>::get();
        const FamilyEntry* entry = nullptr;
        standin::FaceFile* face = nullptr;
        if (keptFaceAnswer(choice, asked, style)) {
            entry = choice->entry;
            face = choice->face;
        } else {
            auto lock = standin::fontLock();
            entry = standin::entryOf(asked);
            if (entry == nullptr) return FontFamilyNotFound;
            face = standin::faceForStyle(*entry, style);
            if (face == nullptr) return FontStyleNotFound;
            standin::renewFreeTypeAfterFailure();
            if (standin::openFace(*face) == nullptr) return GenericError;
            if (choice != nullptr) {
                *choice = {asked.family, asked.genericSansSerif, style, entry, face, standin::catalogGeneration()};
            }
        }
        auto* made = new (std::nothrow) FontObject;
        if (made == nullptr) return standin::outOfMemory();
        made->family = entry;
        made->face = face;
        made->emSize = emSize;
        made->style = style;
        made->unit = unit;
        *font = made;
        return Ok;
    });
}

extern "C" GpStatus GdipGetFontSize(GpFont* font, REAL* size) {
    if (font == nullptr || size == nullptr) return InvalidParameter;
    *size = standin::asFont(font)->emSize;
    return Ok;
}

extern "C" GpStatus GdipGetFontUnit(GpFont* font, Unit* unit) {
    if (font == nullptr || unit == nullptr) return InvalidParameter;
    *unit = standin::asFont(font)->unit;
    return Ok;
}

extern "C" GpStatus GdipGetFontStyle(GpFont* font, INT* style) {
    if (font == nullptr || style == nullptr) return InvalidParameter;
    *style = standin::asFont(font)->style;
    return Ok;
}

extern "C" GpStatus GdipDeleteFont(GpFont* font) {
    if (font == nullptr) return InvalidParameter;
    delete static_cast<FontObject*>(font);
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
