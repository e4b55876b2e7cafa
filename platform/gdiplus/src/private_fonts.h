// The families of private font collections (private_fonts.cpp).
#ifndef KVRA2_PLATFORM_PRIVATE_FONTS_H
#define KVRA2_PLATFORM_PRIVATE_FONTS_H

#include <string>

#include "font_catalog.h"
#include "gdiplus.h"

namespace standin {

// The collection's family of that name, compared case-insensitively, or
// null. Callers hold fontLock().
const FamilyEntry* findPrivateFamily(Gdiplus::GpFontCollection* collection, const std::string& utf8Name);

}  // namespace standin

#endif
