#include "label/label_request.h"

#include "gs1/gs1_geometry.h"

namespace kvra2 {

SymbolRequest symbolRequestOf(const LabelRequest& label) {
    SymbolRequest request = kDefaultSymbolRequest;
    request.gs1 = label.gs1;
    request.escapes = label.escapes;
    SymbolGeometry& g = request.geometry;
    if (label.moduleWidth) g.moduleWidth = *label.moduleWidth;
    if (label.barHeight) {
        g.barHeight = *label.barHeight;
    } else if (label.gs1) {
        g.barHeight = static_cast<float>(kGs1_128LowestBars);
    }
    if (label.marginX) g.marginX = *label.marginX;
    if (label.marginY) g.marginY = *label.marginY;
    request.textLine.shown = label.textShown;
    if (label.textSize) request.textLine.size = *label.textSize;
    // The interface has refused a name that does not fit.
    if (label.font) setRequestFont(request, *label.font);
    // Latin-1: Code 128's extended characters are those of ISO/IEC 8859-1.
    request.textLine.charset = TextCharset::Latin1;
    setRequestData(request, label.data);
    return request;
}

}  // namespace kvra2
