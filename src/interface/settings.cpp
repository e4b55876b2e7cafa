#include "settings.h"

#include "core/symbol_request.h"
#include "kvra2.h"

#include <cstring>

using kvra2::Settings;
using kvra2::settings;

namespace {

using kvra2::kDataBufferSize;
using kvra2::kFontBufferSize;
using kvra2::SymbolRequest;

// The core's default request, field by field: one set of defaults for the
// exports and the tool.
constexpr Settings settingsOf(const SymbolRequest& request) {
    Settings defaults{};
    defaults.moduleWidth = request.geometry.moduleWidth;
    defaults.moduleHeight = request.geometry.barHeight;
    defaults.marginX = request.geometry.marginX;
    defaults.marginY = request.geometry.marginY;
    defaults.humanReadable = request.textLine.shown;
    defaults.humanReadableSize = request.textLine.size;
    for (int i = 0; i < kFontBufferSize; ++i) defaults.humanReadableFont[i] = request.textLine.font[i];
    for (int i = 0; i < kDataBufferSize; ++i) defaults.dataToEncode[i] = request.data[i];
    defaults.gs1 = request.gs1;
    return defaults;
}

constexpr Settings kDefaults = settingsOf(kvra2::kDefaultSymbolRequest);

// A text fits when it leaves room for its terminator.
bool fitsInto(const char* text, int bufferSize) { return std::strlen(text) < static_cast<size_t>(bufferSize); }

// Moves the characters and the terminator to the front of the buffer and
// returns the length; bytes behind the new terminator stay as they were.
// The text may lie in the buffer itself: a host may hand back what a getter
// gave it, or a part of that.
size_t moveText(char* buffer, const char* text) {
    size_t length = std::strlen(text);
    std::memmove(buffer, text, length + 1);
    return length;
}

}  // namespace

namespace kvra2 {
Settings settings = kDefaults;
}  // namespace kvra2

void KVRA2resetToDefaults() {
    settings.moduleWidth = kDefaults.moduleWidth;
    settings.moduleHeight = kDefaults.moduleHeight;
    settings.marginX = kDefaults.marginX;
    settings.marginY = kDefaults.marginY;
    settings.humanReadable = kDefaults.humanReadable;
    settings.humanReadableSize = kDefaults.humanReadableSize;
    moveText(settings.humanReadableFont, kDefaults.humanReadableFont);
    moveText(settings.dataToEncode, kDefaults.dataToEncode);
    settings.gs1 = kDefaults.gs1;
}

float KVRA2getModuleWidth() { return settings.moduleWidth; }
void KVRA2setModuleWidth(float moduleWidth) { settings.moduleWidth = moduleWidth; }
float KVRA2getModuleHeight() { return settings.moduleHeight; }
void KVRA2setModuleHeight(float moduleHeight) { settings.moduleHeight = moduleHeight; }
float KVRA2getMarginX() { return settings.marginX; }
void KVRA2setMarginX(float marginX) { settings.marginX = marginX; }
float KVRA2getMarginY() { return settings.marginY; }
void KVRA2setMarginY(float marginY) { settings.marginY = marginY; }
bool KVRA2getHumanReadable() { return settings.humanReadable; }
void KVRA2setHumanReadable(bool humanReadable) { settings.humanReadable = humanReadable; }
float KVRA2getHumanReadableSize() { return settings.humanReadableSize; }
void KVRA2setHumanReadableSize(float humanReadableSize) { settings.humanReadableSize = humanReadableSize; }
bool KVRA2getGs1() { return settings.gs1; }
void KVRA2setGs1(bool gs1) { settings.gs1 = gs1; }

char* KVRA2getHumanReadableFont() { return settings.humanReadableFont; }

// A font name that does not fit keeps the previous one: the font only
// changes how the text line looks.
void KVRA2setHumanReadableFont(char* fontFamily) {
    if (fontFamily == nullptr || !fitsInto(fontFamily, kFontBufferSize)) return;
    moveText(settings.humanReadableFont, fontFamily);
}

char* KVRA2getDataToEncode() { return settings.dataToEncode; }

void KVRA2setDataToEncode(char* data) {
    if (data == nullptr) return;
    if (!fitsInto(data, kDataBufferSize)) {
        // Keeping the previous data would have the next KVRA2createCode
        // draw the previous item's symbol; no data makes it give null.
        std::memset(settings.dataToEncode, 0, kDataBufferSize);
        return;
    }
    // Cleared behind the new terminator only, after the move, so that a
    // text taken from this very buffer survives, and no byte of an older,
    // longer text does.
    size_t length = moveText(settings.dataToEncode, data);
    std::memset(settings.dataToEncode + length + 1, 0, kDataBufferSize - length - 1);
}
