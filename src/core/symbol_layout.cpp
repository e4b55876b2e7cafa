#include "core/symbol_layout.h"

#include "core/units.h"

#include <cstring>

namespace kvra2 {

namespace {

// The text's top lies this far below the bars.
constexpr double kTextGap = 1.0;

// The band and the symbol's sizes from the geometry and the line.
void sizeSymbol(SymbolDescription& symbol) {
    const SymbolGeometry& g = symbol.geometry;
    TextPlacement& line = symbol.textLine;
    line.bandHeight = line.shown ? static_cast<float>(line.emSize * kMillimetresPerPoint) : 0.0f;
    // Sums in double precision and in this order, each size then stored in
    // single precision.
    symbol.widthMm = static_cast<float>(symbol.moduleCount * static_cast<double>(g.moduleWidth) +
                                        static_cast<double>(g.marginX) * 2);
    symbol.heightMm = static_cast<float>((static_cast<double>(g.marginY) * 2 + g.barHeight) + line.bandHeight);
}

}  // namespace

void layOutSymbol(const SymbolRequest& request, SymbolDescription& symbol) {
    const SymbolGeometry& g = request.geometry;
    symbol.geometry = g;

    TextPlacement& line = symbol.textLine;
    line.shown = request.textLine.shown;
    line.emSize = request.textLine.size;
    line.originX = g.marginX;
    line.originY = static_cast<float>(static_cast<double>(g.marginY) + g.barHeight + kTextGap);
    std::memcpy(line.text, request.data, sizeof line.text);
    std::memcpy(line.font, request.textLine.font, sizeof line.font);
    line.charset = request.textLine.charset;
    line.bold = request.textLine.bold;
    line.builtInFace = request.textLine.builtInFace;
    sizeSymbol(symbol);
}

void resizeTextLine(SymbolDescription& symbol, float emSize) {
    symbol.textLine.emSize = emSize;
    sizeSymbol(symbol);
}

void removeTextLine(SymbolDescription& symbol) {
    symbol.textLine.shown = false;
    sizeSymbol(symbol);
}

}  // namespace kvra2
