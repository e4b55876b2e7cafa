// Font families and fonts: handles onto the process-wide font catalog, which
// outlives them.
#ifndef KVRA2_PLATFORM_FONT_OBJECTS_H
#define KVRA2_PLATFORM_FONT_OBJECTS_H

#include "font_catalog.h"
#include "gdiplus.h"
#include "recycled_memory.h"

namespace standin {

// The generic sans-serif family is looked up again at each use: a host
// keeps it for the process (FontFamily::GenericSansSerif), across a
// shut-down that releases the catalog it points into.
struct FamilyObject : Gdiplus::GpFontFamily, Recycled {
    const FamilyEntry* family = nullptr;
    bool genericSansSerif = false;
};

struct FontObject : Gdiplus::GpFont, Recycled {
    const FamilyEntry* family = nullptr;
    FaceFile* face = nullptr;
    Gdiplus::REAL emSize = 0;
    INT style = Gdiplus::FontStyleRegular;
    Gdiplus::Unit unit = Gdiplus::UnitPoint;
};

inline const FamilyObject* asFamily(const Gdiplus::GpFontFamily* family) {
    return static_cast<const FamilyObject*>(family);
}

// The catalog's entry for the family, or null when it is no longer there.
// Callers hold fontLock().
inline const FamilyEntry* entryOf(const FamilyObject& family) {
    return family.genericSansSerif ? genericSansSerifFamily() : family.family;
}
inline const FontObject* asFont(const Gdiplus::GpFont* font) { return static_cast<const FontObject*>(font); }

}  // namespace standin

#endif
