#include "interface/settings_request.h"

#include "interface/settings.h"

#include <cstring>

namespace kvra2 {

static_assert(sizeof(SymbolRequest::data) == kDataBufferSize, "the request holds any stored data text");
static_assert(sizeof(TextLineRequest::font) == kFontBufferSize, "the request holds any stored font name");

SymbolRequest requestFromSettings() {
    SymbolRequest request;
    std::memcpy(request.data, settings.dataToEncode, sizeof request.data);
    request.gs1 = settings.gs1;
    request.geometry = {settings.moduleWidth, settings.moduleHeight, settings.marginX, settings.marginY};
    request.textLine.shown = settings.humanReadable;
    request.textLine.size = settings.humanReadableSize;
    std::memcpy(request.textLine.font, settings.humanReadableFont, sizeof request.textLine.font);
    return request;
}

}  // namespace kvra2
