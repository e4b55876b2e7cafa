#include "kvra2.h"

#include "input/gs1_data.h"
#include "input/plain_path.h"
#include "render/symbol_bitmap.h"
#include "settings.h"

#include <cstdlib>

Gdiplus::Bitmap* KVRA2createCode(float dpi) {
    char* modules = settings.gs1 ? patternFromGs1Data(settings.dataToEncode) : patternFromText(settings.dataToEncode);
    if (modules == nullptr) return nullptr;
    SymbolLayout layout{settings.moduleWidth, settings.moduleHeight,  settings.marginX,
                        settings.marginY,     settings.humanReadable, settings.humanReadableSize};
    Gdiplus::Bitmap* bitmap =
        renderSymbolBitmap(modules, layout, dpi, settings.dataToEncode, settings.humanReadableFont);
    std::free(modules);
    return bitmap;
}
