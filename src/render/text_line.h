// The human-readable line under the bars.
#ifndef KVRA2_TEXT_LINE_H
#define KVRA2_TEXT_LINE_H

#include "core/text_charset.h"

#include <gdiplus_types.h>

namespace Gdiplus {
class Graphics;
class Brush;
}  // namespace Gdiplus

namespace kvra2 {

struct TextLine {
    const char* text;  // drawn as stored, escapes and parentheses included
    const char* fontFamily;
    float emSize;                                       // points
    float originX;                                      // mm
    float originY;                                      // mm, the top of the line
    TextCharset charset = TextCharset::ThreadCodePage;  // of text
    bool bold = false;                                  // the family's bold face
    bool builtInFace = false;                           // the library's own face, fontFamily its family
};

// Draws the line in the built-in face when it asks for it, else in the
// given family, or in the generic sans-serif family when no installed
// family has that name; draws nothing when no font can
// be made at that size. The platform's status of drawing it: Ok, or why
// the line is missing (ValueOverflow for a size it does not draw).
Gdiplus::Status drawHumanReadableLine(Gdiplus::Graphics& graphics, const Gdiplus::Brush& brush, const TextLine& line);

}  // namespace kvra2

#endif
