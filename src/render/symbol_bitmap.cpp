#include "render/symbol_bitmap.h"

#include "render/platform_startup.h"
#include "render/text_line.h"

#include <gdiplus.h>

#include <cstring>

namespace {

constexpr float kAntiAliasBelowDpi = 300;

void fillBars(Gdiplus::Graphics& graphics, const Gdiplus::Brush& black, const char* modules,
              const SymbolLayout& layout) {
    for (int i = 0; modules[i] != '\0';) {
        if (modules[i] != '1') {
            ++i;
            continue;
        }
        int run = 1;
        while (modules[i + run] == '1') ++run;
        float x = static_cast<float>(i * static_cast<double>(layout.moduleWidth) + layout.marginX);
        float width = static_cast<float>(static_cast<double>(layout.moduleWidth) * run);
        graphics.FillRectangle(&black, x, layout.marginY, width, layout.moduleHeight);
        i += run;
    }
}

}  // namespace

Gdiplus::Bitmap* renderSymbolBitmap(const char* modules, const SymbolLayout& layout, float dpi, const char* text,
                                    const char* fontFamily) {
    startGraphicsPlatformOnce();
    BitmapSize size = bitmapSizeFor(static_cast<int>(std::strlen(modules)), layout, dpi);

    // The object's memory comes from the platform's allocator, whose
    // non-throwing new gives null when it has none.
    Gdiplus::Bitmap* bitmap = new Gdiplus::Bitmap(size.widthPx, size.heightPx, Gdiplus::PixelFormat32bppARGB);
    if (bitmap == nullptr) return nullptr;
    bitmap->SetResolution(dpi, dpi);

    {
        // Declared so that they are released black brush, white brush,
        // then the graphics context.
        Gdiplus::Graphics graphics(bitmap);
        graphics.SetPageUnit(Gdiplus::UnitMillimeter);
        Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFF));
        Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));

        // Page units are millimetres: the pixel counts more than cover it.
        graphics.FillRectangle(&white, 0, 0, size.widthPx, size.heightPx);
        if (dpi < kAntiAliasBelowDpi) {
            graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        }
        fillBars(graphics, black, modules, layout);
        if (layout.humanReadable) {
            float originY = static_cast<float>(static_cast<double>(layout.marginY) + layout.moduleHeight + 1);
            drawHumanReadableLine(graphics, black,
                                  TextLine{text, fontFamily, layout.humanReadableSize, layout.marginX, originY});
        }
    }
    return bitmap;
}
