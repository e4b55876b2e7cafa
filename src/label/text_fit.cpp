#include "label/text_fit.h"

#include "label/print_geometry.h"
#include "label/snap.h"
#include "label/text_placement.h"

#include <cstdio>
#include <optional>

namespace kvra2 {

namespace {

std::string points(float size) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g pt", static_cast<double>(size));
    return text;
}

}  // namespace

float fittingSize(const LabelRequest& options, float given, int step) {
    const float size = given - kFittingStep * static_cast<float>(step);
    if (step == 0 || !usesWholeDots(options)) return size;
    // The band is one em, as the layout makes it.
    const double dots = nearestDots(size * kMillimetresPerPoint, options.dpi, 1);
    return static_cast<float>(millimetresOfDots(dots, options.dpi) / kMillimetresPerPoint);
}

namespace {

// The largest size below given that fits, the line left placed at it, as
// the half point below the size asked for that it was stepped to (before
// any rounding to dots); nothing where even the smallest does not fit.
std::optional<float> largestFittingSize(const LabelRequest& options, SymbolDescription& symbol, float given) {
    const float asked = options.textSize.value_or(kDefaultSymbolRequest.textLine.size);
    for (int step = 1;; ++step) {
        const float size = fittingSize(options, given, step);
        if (size < kSmallestFittedSize) return std::nullopt;
        resizeTextLine(symbol, size);
        alignTextLine(options, symbol);
        if (textLineInside(options, symbol)) return asked - kFittingStep * static_cast<float>(step);
    }
}

}  // namespace

void fitTextLine(const LabelRequest& options, SymbolDescription& symbol, Diagnostics& diagnostics) {
    if (!symbol.textLine.shown) return;
    alignTextLine(options, symbol);
    if (textLineInside(options, symbol)) return;
    const float given = symbol.textLine.emSize;
    // Named as asked: the em rounded to whole dots (12.06 pt at 203 dpi)
    // is no size the caller gave.
    const float asked = options.textSize.value_or(kDefaultSymbolRequest.textLine.size);
    if (!options.fitText) {
        Diagnostic cut{true,
                       "the text line at " + points(asked) + " is wider than the symbol and is cut at " +
                           (options.textAlign == TextAlign::Centre ? "both edges" : "one edge"),
                       FindingKind::Text};
        if (std::optional<float> fits = largestFittingSize(options, symbol, given)) {
            cut.hint = {HintKind::AtMost, HintSetting::TextSize, *fits};
        }
        // The line keeps the size asked for, where it was placed.
        resizeTextLine(symbol, given);
        alignTextLine(options, symbol);
        diagnostics.push_back(std::move(cut));
        return;
    }
    if (std::optional<float> fits = largestFittingSize(options, symbol, given)) {
        diagnostics.push_back(hinted(
            {true, "the text line at " + points(asked) + " is wider than the symbol and is drawn at " + points(*fits),
             FindingKind::Text},
            HintKind::AtMost, HintSetting::TextSize, *fits));
        return;
    }
    removeTextLine(symbol);
    diagnostics.push_back(
        {true,
         "the text line does not fit the symbol's width even at " + points(kSmallestFittedSize) + "; no line is drawn",
         FindingKind::Text});
}

}  // namespace kvra2
