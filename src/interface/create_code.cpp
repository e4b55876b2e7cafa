#include "kvra2.h"

#include "core/describe_symbol.h"
#include "interface/settings_request.h"
#include "render/symbol_bitmap.h"

Gdiplus::Bitmap* KVRA2createCode(float dpi) {
    return kvra2::renderSymbolBitmap(kvra2::describeSymbol(kvra2::requestFromSettings()), dpi);
}
