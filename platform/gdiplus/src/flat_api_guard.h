// No C++ exception may leave the extern "C" surface: a flat function whose
// body can throw (the standard containers behind fonts, glyphs, names and
// file paths) runs it through guarded(), which turns memory running out
// into OutOfMemory. The other flat functions allocate nothing that throws.
#ifndef KVRA2_PLATFORM_FLAT_API_GUARD_H
#define KVRA2_PLATFORM_FLAT_API_GUARD_H

#include <new>

#include "gdiplus_types.h"

namespace standin {

template <typename Body>
Gdiplus::GpStatus guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Gdiplus::OutOfMemory;
    } catch (...) {
        return Gdiplus::GenericError;
    }
}

}  // namespace standin

#endif
