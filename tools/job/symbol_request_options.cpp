#include "job/symbol_request_options.h"

SymbolRequest requestFromOptions(const ToolOptions& options) {
    SymbolRequest request = kDefaultSymbolRequest;
    request.gs1 = options.gs1;
    SymbolGeometry& g = request.geometry;
    if (options.moduleWidth) g.moduleWidth = *options.moduleWidth;
    if (options.barHeight) g.barHeight = *options.barHeight;
    if (options.marginX) g.marginX = *options.marginX;
    if (options.marginY) g.marginY = *options.marginY;
    if (options.noText) request.textLine.shown = false;
    if (options.textSize) request.textLine.size = *options.textSize;
    // The option parser has refused a name that does not fit.
    if (options.font) setRequestFont(request, *options.font);
    return request;
}
