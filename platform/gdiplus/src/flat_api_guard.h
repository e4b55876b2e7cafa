// No C++ exception may leave the extern "C" surface: a flat function whose
// body can throw (the standard containers behind fonts, glyphs, names and
// file paths) runs it through guarded(), which turns memory running out
// into OutOfMemory. The other flat functions allocate nothing that throws.
// Memory running out anywhere also keeps this process's font answers from
// later ones (font_catalog.h).
#ifndef KVRA2_PLATFORM_FLAT_API_GUARD_H
#define KVRA2_PLATFORM_FLAT_API_GUARD_H

#include <new>

#include "gdiplus_types.h"

namespace standin {

void distrustFontAnswers() noexcept;

// For a flat function whose own allocation came back null.
inline Gdiplus::GpStatus outOfMemory() noexcept {
    distrustFontAnswers();
    return Gdiplus::OutOfMemory;
}

template <typename Body>
Gdiplus::GpStatus guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        distrustFontAnswers();
        return Gdiplus::OutOfMemory;
    } catch (...) {
        return Gdiplus::GenericError;
    }
}

}  // namespace standin

#endif
