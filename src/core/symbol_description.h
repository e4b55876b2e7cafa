// A symbol laid out in millimetres: what every writer draws from, whatever
// its medium. Pixels come later, at the writer's resolution.
#ifndef KVRA2_SYMBOL_DESCRIPTION_H
#define KVRA2_SYMBOL_DESCRIPTION_H

#include "core/symbol_request.h"

#include <cstdlib>
#include <memory>

namespace kvra2 {

struct FreeModuleString {
    void operator()(char* modules) const { std::free(modules); }
};
// NUL-terminated, '1' a bar module, '0' a space module.
using ModuleString = std::unique_ptr<char, FreeModuleString>;

// Why a request gave no symbol.
enum class SymbolFailure {
    None,
    EmptyData,        // no data text at all
    NothingToEncode,  // the escapes or brackets left no byte
    TooLong,          // more bytes to encode than a symbol takes
    NoMemory,
};

// The line under the bars: its text as the request holds it, in points,
// with its upper-left corner in millimetres.
struct TextPlacement {
    bool shown;
    float originX;     // mm
    float originY;     // mm, the top of the line
    float emSize;      // points
    float bandHeight;  // mm, one em; 0 without a line
    char text[kLongestDataText + 1];
    char font[kLongestFontName + 1];
    TextCharset charset;  // of text
    bool bold;            // the family's bold face
    bool builtInFace;     // the library's own face, whose family font names
    // Where the built-in face's glyphs lie: where a bitmap at glyphDpi
    // (anti-aliased or bilevel) puts them, so that every format shows the
    // line as the bitmap does. 0: 300 dpi.
    float glyphDpi;
    bool glyphsAntiAliased;
};

struct SymbolDescription {
    SymbolFailure failure = SymbolFailure::None;
    ModuleString modules;  // null on failure
    int moduleCount = 0;
    SymbolGeometry geometry{};
    float widthMm = 0;
    float heightMm = 0;
    TextPlacement textLine{};
};

// A maximal run of bar modules, drawn as one rectangle from marginY down
// barHeight; x and width are the single-precision millimetres it is drawn at.
// The bar width reduction comes off the right edge, so that each bar keeps
// its left edge on the module grid (and on a whole dot where the grid is).
struct BarRun {
    int firstModule;
    int moduleCount;
    float x;
    float width;
};

// Calls visit(const BarRun&) for each bar from left to right.
template <typename Visit>
void forEachBar(const SymbolDescription& symbol, Visit&& visit) {
    const char* modules = symbol.modules.get();
    if (modules == nullptr) return;
    const double moduleWidth = symbol.geometry.moduleWidth;
    const double reduction = symbol.geometry.barWidthReduction;
    for (int i = 0; i < symbol.moduleCount;) {
        if (modules[i] != '1') {
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < symbol.moduleCount && modules[i + run] == '1') ++run;
        visit(BarRun{i, run, static_cast<float>(i * moduleWidth + symbol.geometry.marginX),
                     static_cast<float>(moduleWidth * run - reduction)});
        i += run;
    }
}

}  // namespace kvra2

#endif
