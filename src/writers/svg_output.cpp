#include "writers/svg_output.h"

#include "writers/colour.h"
#include "writers/line_glyphs.h"
#include "writers/rotation.h"
#include "writers/svg_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace kvra2 {

namespace {

// Shortest text that reads back as the same double, or float.
template <typename Number>
std::string number(Number value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

constexpr double kMmPerInch = 25.4;  // in double: the shared constant is a float's

// Lengths in the document's user units, millimetres or, for the pixel
// form, dots, each written as the shortest text of its exact value rather
// than of a single-precision sum: in a whole-dot layout the symbol's own
// lengths (its sides, bars and margins) are whole dots, in millimetres
// their dots times 25.4 / dpi (both integers, so a quotient that ends in
// decimal is written so); any other length of the symbol's to a
// hundred-thousandth of its unit, and a text line's within a thousandth of
// a whole dot as that dot, else as the shortest text of its float.
struct Units {
    double dpi = 0;  // of the dots, 0: none
    bool inDots = false;
    bool wholeDotLayout = false;

    // User units per millimetre.
    double perMm() const { return inDots ? dpi / kMmPerInch : 1.0; }

    // The dots, exactly, of a length of the symbol's in a whole-dot layout.
    std::optional<double> wholeDots(double mm) const {
        if (!wholeDotLayout) return std::nullopt;
        return std::round(mm * dpi / kMmPerInch);
    }
    // A length of so many dots as unitsPerInch (25.4 for millimetres, 96
    // for CSS pixels): both factors whole numbers, so the quotient is the
    // nearest double to the exact value.
    double lengthOf(double dots, double unitsPerInch) const {
        return dots * std::round(unitsPerInch * 10) * 100 / std::round(dpi * 1000);
    }
    std::string fromDots(double dots) const { return number(inDots ? dots : lengthOf(dots, kMmPerInch)); }
    std::string unrounded(double mm) const {
        return number(std::round((inDots ? mm * dpi / kMmPerInch : mm) * 1e5) / 1e5);
    }
    // A length of the symbol's.
    std::string of(double mm) const {
        if (std::optional<double> dots = wholeDots(mm)) return fromDots(*dots);
        return unrounded(mm);
    }
    // A position or size of the text line's, computed in single precision.
    std::string near(float mm) const {
        if (std::optional<double> dots = wholeDots(mm)) {
            if (std::fabs(mm * dpi / kMmPerInch - *dots) < 1e-3) return fromDots(*dots);
        }
        return inDots ? unrounded(mm) : number(mm);
    }
};

// A page's side for its width or height attribute, in whole dots: the
// shortest decimal from one to two thousandths of a dot under
// the exact length, so that a viewer multiplying it out at the
// dots' resolution, even in single precision, and rounding up takes it for
// those dots and no more (librsvg draws 66.54806mm at 300 dpi 787 pixels
// wide, 29.083mm at 200 dpi, exactly 229 dots, 230). unitsPerInch: 25.4
// for millimetres, 96 for CSS pixels.
std::string pageSide(double mm, const Units& units, double unitsPerInch) {
    const std::optional<double> dots = units.wholeDots(mm);
    if (!dots) return number(std::round(mm * unitsPerInch / kMmPerInch * 1e5) / 1e5);
    const double exact = units.lengthOf(*dots, unitsPerInch);
    auto dotsOf = [&](double side) {
        return std::max(
            {side * units.dpi / unitsPerInch, side * (units.dpi / unitsPerInch), side / unitsPerInch * units.dpi});
    };
    const double lowest = exact * (1 - 2e-3 / *dots);
    for (double scale = 1; scale <= 1e12; scale *= 10) {
        const double side = std::ceil(lowest * scale) / scale;
        if (dotsOf(side) <= *dots - 1e-3 && dotsOf(side) > *dots - 1e-2) return number(side);
    }
    return number(exact);
}

void appendBars(const SymbolDescription& symbol, const Units& units, std::string& svg) {
    std::string y = units.of(symbol.geometry.marginY);
    std::string height = units.of(symbol.geometry.barHeight);
    forEachBar(symbol, [&](const BarRun& bar) {
        svg += "<rect x=\"" + units.of(bar.x) + "\" y=\"" + y + "\" width=\"" + units.of(bar.width) + "\" height=\"" +
               height + "\"/>\n";
    });
}

// The baseline one ascent below the line's top, as the bitmap draws it;
// viewers differ on dominant-baseline (librsvg and ImageMagick ignore
// it), so the baseline is given itself. The ascent is that of the wide
// sans-serif faces the family falls back to (DejaVu Sans: 0.928 em).
constexpr float kAscentPerEm = 0.93f;

// Path numbers to a thousandth of a unit, shortest: finer than any printer
// or screen, and no float noise.
std::string pathNumber(double value) {
    char buffer[32];
    const double rounded = std::round(value * 1000) / 1000;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded);
    return std::string(buffer, result.ptr);
}

// The built-in face's glyphs as one filled path, where the bitmap puts
// them: any viewer shows the line as the PNG does, with no font at hand.
void appendLineOutlines(const TextPlacement& line, const std::string& fill, const Units& units, std::string& svg) {
    const std::string path = builtInLinePath(builtInLineGlyphs(line), line.bold, units.perMm(), pathNumber);
    if (path.empty()) return;
    svg += "<path d=\"" + path + "\" fill=\"" + fill + "\"/>\n";
}

void appendTextLine(const TextPlacement& line, const std::string& fill, const Units& units, std::string& svg) {
    // The library falls back to the generic sans-serif family, and so does the viewer.
    svg += "<text x=\"" + units.near(line.originX) + "\" y=\"" +
           units.near(line.originY + line.bandHeight * kAscentPerEm) + "\" font-family=\"" +
           svgCharacterData(line.font) + ", sans-serif\" font-size=\"" + units.near(line.bandHeight) +
           (line.bold ? "\" font-weight=\"bold" : "") + "\" xml:space=\"preserve\" fill=\"" + fill + "\">" +
           svgCharacterData(line.text, line.charset) + "</text>\n";
}

// The group's transform that turns the symbol's width × height clockwise
// onto the page; empty for no turn.
std::string turnTransform(const SymbolDescription& symbol, int rotation, const Units& units) {
    std::string width = units.of(symbol.widthMm);
    std::string height = units.of(symbol.heightMm);
    switch (rotation) {
    case 90: return "translate(" + height + " 0) rotate(90)";
    case 180: return "translate(" + width + " " + height + ") rotate(180)";
    case 270: return "translate(0 " + width + ") rotate(270)";
    }
    return std::string();
}

// PNG's largest side, 2^31 - 1 pixels, in millimetres at one pixel per
// millimetre: what PNG refuses at any useful resolution, SVG refuses too,
// and nothing infinite gets written as "inf".
constexpr double kLargestSideMm = 2147483647.0;

bool holdable(float mm) { return std::isfinite(mm) && std::fabs(mm) <= kLargestSideMm; }

bool sizesHoldable(const SymbolDescription& symbol) {
    // Every bar's width comes from the reduction too.
    return holdable(symbol.widthMm) && holdable(symbol.heightMm) && holdable(symbol.geometry.barWidthReduction) &&
           (!symbol.textLine.shown || holdable(symbol.textLine.bandHeight));
}

}  // namespace

std::string svgDocument(const SymbolDescription& symbol, const PageStyle& style) {
    const bool pixels = style.svgPixelDpi > 0;
    const Units units{pixels ? static_cast<double>(style.svgPixelDpi) : static_cast<double>(style.dotDpi), pixels,
                      style.dotDpi > 0};
    const float pageWidthMm = swapsSides(style.rotation) ? symbol.heightMm : symbol.widthMm;
    const float pageHeightMm = swapsSides(style.rotation) ? symbol.widthMm : symbol.heightMm;
    // The millimetres' viewBox is the page's declared size, one unit a millimetre.
    std::string pageWidth = pixels ? units.of(pageWidthMm) : pageSide(pageWidthMm, units, kMmPerInch);
    std::string pageHeight = pixels ? units.of(pageHeightMm) : pageSide(pageHeightMm, units, kMmPerInch);
    // A CSS pixel is 1/96 inch: a dot at dpi is 96 / dpi of one.
    const std::string outerWidth = pixels ? pageSide(pageWidthMm, units, 96) + "px" : pageWidth + "mm";
    const std::string outerHeight = pixels ? pageSide(pageHeightMm, units, 96) + "px" : pageHeight + "mm";
    std::string transform = turnTransform(symbol, style.rotation, units);
    // No stroke: ImageMagick's renderer strokes shapes by default. Crisp
    // edges: no smoothing across a bar's edge on a screen.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        outerWidth + "\" height=\"" + outerHeight + "\" viewBox=\"0 0 " + pageWidth + " " + pageHeight +
        "\" stroke=\"none\" shape-rendering=\"crispEdges\">\n";
    // A transparent ground is no rectangle at all. The page's own, unturned:
    // its sides are the page's declared ones, a hair under the symbol's.
    if ((style.ground >> 24) != 0) {
        svg += "<rect x=\"0\" y=\"0\" width=\"" + pageWidth + "\" height=\"" + pageHeight + "\" fill=\"" +
               hexColour(style.ground) + "\"/>\n";
    }
    if (!transform.empty()) svg += "<g transform=\"" + transform + "\">\n";
    svg += "<g fill=\"" + hexColour(style.bars) + "\">\n";
    appendBars(symbol, units, svg);
    svg += "</g>\n";
    if (symbol.textLine.shown && symbol.textLine.builtInFace && !style.svgText) {
        appendLineOutlines(symbol.textLine, hexColour(style.bars), units, svg);
    } else if (symbol.textLine.shown) {
        appendTextLine(symbol.textLine, hexColour(style.bars), units, svg);
    }
    if (!transform.empty()) svg += "</g>\n";
    svg += "</svg>\n";
    return svg;
}

bool writeSvg(const SymbolDescription& symbol, const PageStyle& style, std::FILE* out, WriteError& error) {
    if (!sizesHoldable(symbol)) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "the symbol is %g x %g mm; SVG, like PNG, holds at most %.0f mm a side",
                      static_cast<double>(symbol.widthMm), static_cast<double>(symbol.heightMm), kLargestSideMm);
        error = WriteError{reason, 0};
        return false;
    }
    std::string document = svgDocument(symbol, style);
    if (std::fwrite(document.data(), 1, document.size(), out) == document.size()) return true;
    error = systemError(errno != 0 ? errno : EIO);
    return false;
}

}  // namespace kvra2
