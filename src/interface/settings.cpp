#include "settings.h"

#include "kvra2.h"

#include <cstring>

namespace {

constexpr Settings kDefaults = {
    0.5f,         // moduleWidth
    25.0f,        // moduleHeight
    5.0f,         // marginX
    5.0f,         // marginY
    true,         // humanReadable
    12.0f,        // humanReadableSize
    "Helvetica",  // humanReadableFont
    "Code 128",   // dataToEncode
    false,        // gs1
};

// A text fits when it leaves room for its terminator; no text never fits.
bool fitsInto(const char* text, int bufferSize) {
    return text != nullptr && std::strlen(text) < static_cast<size_t>(bufferSize);
}

// Copies the characters and the terminator only: bytes behind the new
// terminator stay as they were.
void copyText(char* buffer, const char* text) {
    std::memcpy(buffer, text, std::strlen(text) + 1);
}

}  // namespace

Settings settings = kDefaults;

void KVRA2resetToDefaults() {
    settings.moduleWidth = kDefaults.moduleWidth;
    settings.moduleHeight = kDefaults.moduleHeight;
    settings.marginX = kDefaults.marginX;
    settings.marginY = kDefaults.marginY;
    settings.humanReadable = kDefaults.humanReadable;
    settings.humanReadableSize = kDefaults.humanReadableSize;
    copyText(settings.humanReadableFont, kDefaults.humanReadableFont);
    copyText(settings.dataToEncode, kDefaults.dataToEncode);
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
void KVRA2setHumanReadableSize(float humanReadableSize) {
    settings.humanReadableSize = humanReadableSize;
}
bool KVRA2getGs1() { return settings.gs1; }
void KVRA2setGs1(bool gs1) { settings.gs1 = gs1; }

char* KVRA2getHumanReadableFont() { return settings.humanReadableFont; }

void KVRA2setHumanReadableFont(char* fontFamily) {
    if (!fitsInto(fontFamily, kFontBufferSize)) return;
    copyText(settings.humanReadableFont, fontFamily);
}

char* KVRA2getDataToEncode() { return settings.dataToEncode; }

void KVRA2setDataToEncode(char* data) {
    if (!fitsInto(data, kDataBufferSize)) return;
    // The whole buffer is cleared so that no byte of an older, longer
    // text survives behind the new terminator.
    std::memset(settings.dataToEncode, 0, kDataBufferSize);
    copyText(settings.dataToEncode, data);
}
