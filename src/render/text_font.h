#ifndef KVRA2_TEXT_FONT_H
#define KVRA2_TEXT_FONT_H

#include <gdiplus.h>

#include <memory>

namespace kvra2 {

// A font of the named installed family at emSize points, falling back to
// the generic sans-serif family when the family is missing or refuses the
// font. Null, with *failure set to the platform's status, when no font can
// be had; otherwise a font that may hold no native font, with the status
// of the last attempt.
std::unique_ptr<Gdiplus::Font> createTextFont(const Gdiplus::WCHAR* familyName, float emSize, int style,
                                              Gdiplus::Status* failure);

// The text line's font: the built-in face (render/builtin_face.h) when the
// line is in it, which no font lookup is made for; else the named family
// as above. Null, with *failure set, when no font can be had.
std::unique_ptr<Gdiplus::Font> createLineFont(const char* family, bool builtInFace, float emSize, bool bold,
                                              Gdiplus::Status* failure);

}  // namespace kvra2

#endif
