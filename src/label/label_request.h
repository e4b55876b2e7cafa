// A label as a host asks for it: the data and every setting of its layout,
// drawing and checks, each absent setting meaning the library's default.
// A value: the caller owns it and nothing is shared.
#ifndef KVRA2_LABEL_REQUEST_H
#define KVRA2_LABEL_REQUEST_H

#include "core/kvra2_core.h"
#include "gs1/gs1_reading.h"
#include "writers/output_format.h"
#include "writers/page_style.h"
#include "writers/zpl_form.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kvra2 {

// A length in millimetres or in dots at the label's dpi.
struct DotLength {
    float value;
    bool inDots;
};

enum class LayoutMode {
    Auto,       // whole dots for the formats printed at the dpi, SVG in millimetres
    WholeDots,  // whole dots for every format
    Exact,      // millimetres as given, edges blended below 300 dpi
};

enum class TextAlign { Left, Centre, Right };

struct LabelRequest {
    std::string data = kDefaultSymbolRequest.data;
    bool gs1 = false;
    bool escapes = true;    // plain data: tilde escapes are read
    bool gs1Errors = true;  // GS1 findings stop the label; else warnings
    bool shortest = true;   // code sets by a shortest path, not the look-ahead rules the exports keep
    Gs1InputForm gs1Input = Gs1InputForm::Brackets;
    bool completeCheckDigits = false;  // GS1: a key one digit short gets its mod-10 check digit
    float dpi = 300.0f;
    LayoutMode layout = LayoutMode::Auto;
    OutputFormat format = OutputFormat::Png;  // what the label is laid out for
    std::optional<float> moduleWidth;
    std::optional<float> barHeight;
    std::optional<float> marginX;
    std::optional<float> quietZone;  // modules left and right, unless marginX is given
    std::optional<float> marginY;
    std::optional<DotLength> barWidthReduction;
    bool textShown = true;
    std::optional<float> textSize;
    bool boldText = false;  // the line in the family's bold face
    bool fitText = true;    // shrink a line that is too wide, else keep it and warn
    TextAlign textAlign = TextAlign::Centre;
    std::optional<float> textGap;  // mm between the bars and the line's top; absent: the layout's 1 mm
    std::optional<std::string> font;
    int rotation = 0;  // degrees clockwise: 0, 90, 180 or 270
    // ARGB; absent: black bars (and text) on white.
    std::optional<std::uint32_t> foreground;
    std::optional<std::uint32_t> background;  // alpha 0: transparent
    bool svgPixels = false;                   // SVG in CSS pixels, whole dots at dpi, rather than millimetres
    bool svgText = false;                     // SVG: the built-in face's line as <text>, not outlines
    SheetLayout sheet;                        // PDF: a sheet of labels; page width 0: the symbol's own page
    ZplForm zplForm = ZplForm::NativeOrZ64;   // the printer draws the bars where ^BC can
    ZplPlacement zplPlacement;
};

// The symbol request of the label's settings, before any rounding to dots;
// its data is the label's data when that fits a symbol request. A GS1
// label's bars are GS1's minimum height for logistics labels, and its
// module one GS1 allows at the dpi, unless given.
SymbolRequest symbolRequestOf(const LabelRequest& label);

}  // namespace kvra2

#endif
