#include "render/text_line.h"

#include "render/text_font.h"
#include "render/utf16_text.h"

#include <gdiplus.h>

void drawHumanReadableLine(Gdiplus::Graphics& graphics, const Gdiplus::Brush& brush, const TextLine& line) {
    std::u16string family = toPlatformText(line.fontFamily);
    std::unique_ptr<Gdiplus::Font> font = createTextFont(family.c_str(), line.emSize, Gdiplus::FontStyleRegular);
    if (font == nullptr) return;
    std::u16string text = toPlatformText(line.text);
    Gdiplus::RectF layout(line.originX, line.originY, 0, 0);
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), layout, nullptr, &brush);
}
