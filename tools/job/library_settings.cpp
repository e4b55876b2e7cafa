#include "job/library_settings.h"

#include "kvra2.h"

#include <vector>

namespace {

// The setters take char*; they copy the text and keep no reference.
std::vector<char> writableCopy(const std::string& text) {
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

}  // namespace

void applyLibrarySettings(const ToolOptions& options) {
    KVRA2resetToDefaults();
    KVRA2setGs1(options.gs1);
    if (options.moduleWidth) KVRA2setModuleWidth(*options.moduleWidth);
    if (options.barHeight) KVRA2setModuleHeight(*options.barHeight);
    if (options.marginX) KVRA2setMarginX(*options.marginX);
    if (options.marginY) KVRA2setMarginY(*options.marginY);
    if (options.noText) KVRA2setHumanReadable(false);
    if (options.textSize) KVRA2setHumanReadableSize(*options.textSize);
    if (options.font) {
        std::vector<char> font = writableCopy(*options.font);
        KVRA2setHumanReadableFont(font.data());
    }
}

bool storeDataText(const std::string& data) {
    if (data.size() > kLongestDataText) return false;
    std::vector<char> text = writableCopy(data);
    KVRA2setDataToEncode(text.data());
    return true;
}

SymbolLayout currentSymbolLayout() {
    return SymbolLayout{KVRA2getModuleWidth(), KVRA2getModuleHeight(),  KVRA2getMarginX(),
                        KVRA2getMarginY(),     KVRA2getHumanReadable(), KVRA2getHumanReadableSize()};
}
