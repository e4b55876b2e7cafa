// A solid brush: one ARGB colour.
#ifndef KVRA2_PLATFORM_BRUSH_OBJECT_H
#define KVRA2_PLATFORM_BRUSH_OBJECT_H

#include "gdiplus.h"
#include "recycled_memory.h"

namespace standin {

struct SolidFillObject : Gdiplus::GpSolidFill, Recycled {
    Gdiplus::ARGB color = 0;
};

// Solid fills are the only brushes this platform makes.
inline const SolidFillObject* asSolidFill(const Gdiplus::GpBrush* brush) {
    return static_cast<const SolidFillObject*>(static_cast<const Gdiplus::GpSolidFill*>(brush));
}

}  // namespace standin

#endif
