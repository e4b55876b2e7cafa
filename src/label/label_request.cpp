#include "label/label_request.h"

#include "gs1/gs1_geometry.h"
#include "label/print_geometry.h"
#include "render/builtin_face.h"

#include <algorithm>
#include <cmath>

namespace kvra2 {

namespace {

constexpr double kMmPerInch = 25.4;

// GS1's minimum, rounded up to whole dots so that rounding to the printer's
// dots cannot take it below.
float gs1DefaultBarHeight(float dpi) {
    constexpr double kRoundingSlack = 1e-6;  // dots: 375.0000001 is still 375
    double dots = std::ceil(kGs1_128LowestBars * static_cast<double>(dpi) / kMmPerInch - kRoundingSlack);
    return static_cast<float>(dots * kMmPerInch / static_cast<double>(dpi));
}

// The library's module where its nearest whole dots are within GS1's range
// and close enough to say nothing of; else whole dots: those nearest, or the
// narrowest GS1 allows (two dots at 72 dpi).
float gs1DefaultModuleWidth(float dpi) {
    const double usual = kDefaultSymbolRequest.geometry.moduleWidth;
    const double dotMm = kMmPerInch / static_cast<double>(dpi);
    double dots = std::max(1.0, std::round(usual / dotMm));
    if (dots * dotMm < kGs1_128SmallestModule) dots = std::ceil(kGs1_128SmallestModule / dotMm);
    const double whole = dots * dotMm;
    if (std::fabs(whole - usual) <= kNotableModuleChange * usual) return static_cast<float>(usual);
    return static_cast<float>(whole);
}

}  // namespace

SymbolRequest symbolRequestOf(const LabelRequest& label) {
    SymbolRequest request = kDefaultSymbolRequest;
    request.gs1 = label.gs1;
    request.escapes = label.escapes;
    request.shortest = label.shortest;
    SymbolGeometry& g = request.geometry;
    if (label.moduleWidth) {
        g.moduleWidth = *label.moduleWidth;
    } else if (label.gs1) {
        g.moduleWidth = gs1DefaultModuleWidth(label.dpi);
    }
    if (label.barHeight) {
        g.barHeight = *label.barHeight;
    } else if (label.gs1) {
        g.barHeight = gs1DefaultBarHeight(label.dpi);
    }
    if (label.marginX) g.marginX = *label.marginX;
    if (label.marginY) g.marginY = *label.marginY;
    request.textLine.shown = label.textShown;
    if (label.textSize) request.textLine.size = *label.textSize;
    request.textLine.bold = label.boldText;
    // The interface has refused a name that does not fit. Without a name,
    // the line is in the library's own face.
    request.textLine.builtInFace = !label.font;
    setRequestFont(request, label.font ? *label.font : kBuiltInFamily);
    // Latin-1: Code 128's extended characters are those of ISO/IEC 8859-1.
    request.textLine.charset = TextCharset::Latin1;
    setRequestData(request, label.data);
    return request;
}

}  // namespace kvra2
