// The text line of a PDF: the font cairo embeds (the built-in face, or a
// named family found by fontconfig), and the line's bytes as the UTF-8
// cairo takes.
#ifndef KVRA2_PDF_TEXT_H
#define KVRA2_PDF_TEXT_H

#include "core/kvra2_core.h"

#include <cairo.h>

#include <string>

namespace kvra2 {

// The face fontconfig gives for family, else for the generic sans-serif
// family, as the library falls back to it; null without memory (errno
// ENOMEM). The caller destroys it.
cairo_font_face_t* pdfFontFace(const char* family, bool bold = false);

// The built-in face (render/builtin_face.h) from the library's bytes, no
// fontconfig asked; null without memory (errno ENOMEM). The caller
// destroys it.
cairo_font_face_t* builtInPdfFontFace(bool bold);

// The text in charset as UTF-8; a byte the character set has no character
// for becomes U+FFFD.
std::string utf8Of(const char* text, TextCharset charset);

}  // namespace kvra2

#endif
