#include "render/text_line.h"

#include "render/text_font.h"
#include "render/utf16_text.h"

#include <gdiplus.h>

namespace kvra2 {

Gdiplus::Status drawHumanReadableLine(Gdiplus::Graphics& graphics, const Gdiplus::Brush& brush, const TextLine& line) {
    Gdiplus::Status failure = Gdiplus::GenericError;
    std::unique_ptr<Gdiplus::Font> font =
        createLineFont(line.fontFamily, line.builtInFace, line.emSize, line.bold, &failure);
    // A line that cannot be drawn is the label's failure, never a label
    // without its line.
    if (font == nullptr) return failure;
    if (font->GetLastStatus() != Gdiplus::Ok) return font->GetLastStatus();
    PlatformText text;
    toPlatformText(line.text, line.charset, &text);
    Gdiplus::RectF layout(line.originX, line.originY, 0, 0);
    return graphics.DrawString(text.units, text.length, font.get(), layout, nullptr, &brush);
}

}  // namespace kvra2
