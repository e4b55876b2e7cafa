#include "writers/svg_output.h"

#include "writers/colour.h"
#include "writers/line_glyphs.h"
#include "writers/rotation.h"
#include "writers/svg_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kvra2 {

namespace {

// Shortest text that reads back as the same float.
std::string number(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Lengths in the document's user units: millimetres, or dots for the
// pixel form, where a length within a thousandth of a whole dot is that dot.
struct Units {
    double perMm = 1;
    std::string of(float mm) const {
        if (perMm == 1) return number(mm);
        const double dots = static_cast<double>(mm) * perMm;
        const double whole = std::round(dots);
        return number(static_cast<float>(std::fabs(dots - whole) < 1e-3 ? whole : dots));
    }
};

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
    const std::string path = builtInLinePath(builtInLineGlyphs(line), line.bold, units.perMm, pathNumber);
    if (path.empty()) return;
    svg += "<path d=\"" + path + "\" fill=\"" + fill + "\"/>\n";
}

void appendTextLine(const TextPlacement& line, const std::string& fill, const Units& units, std::string& svg) {
    // The library falls back to the generic sans-serif family, and so does the viewer.
    svg += "<text x=\"" + units.of(line.originX) + "\" y=\"" + units.of(line.originY + line.bandHeight * kAscentPerEm) +
           "\" font-family=\"" + svgCharacterData(line.font) + ", sans-serif\" font-size=\"" +
           units.of(line.bandHeight) + (line.bold ? "\" font-weight=\"bold" : "") +
           "\" xml:space=\"preserve\" fill=\"" + fill + "\">" + svgCharacterData(line.text, line.charset) + "</text>\n";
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
    const Units units{pixels ? static_cast<double>(style.svgPixelDpi) / kMillimetresPerInch : 1.0};
    std::string width = units.of(symbol.widthMm);
    std::string height = units.of(symbol.heightMm);
    std::string pageWidth = swapsSides(style.rotation) ? height : width;
    std::string pageHeight = swapsSides(style.rotation) ? width : height;
    // A CSS pixel is 1/96 inch: a dot at dpi is 96 / dpi of one.
    const Units css{pixels ? 96.0 / kMillimetresPerInch : 1.0};
    const float pageWidthMm = swapsSides(style.rotation) ? symbol.heightMm : symbol.widthMm;
    const float pageHeightMm = swapsSides(style.rotation) ? symbol.widthMm : symbol.heightMm;
    const std::string outerWidth = pixels ? css.of(pageWidthMm) + "px" : pageWidth + "mm";
    const std::string outerHeight = pixels ? css.of(pageHeightMm) + "px" : pageHeight + "mm";
    std::string transform = turnTransform(symbol, style.rotation, units);
    // No stroke: ImageMagick's renderer strokes shapes by default. Crisp
    // edges: no smoothing across a bar's edge on a screen.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        outerWidth + "\" height=\"" + outerHeight + "\" viewBox=\"0 0 " + pageWidth + " " + pageHeight +
        "\" stroke=\"none\" shape-rendering=\"crispEdges\">\n";
    if (!transform.empty()) svg += "<g transform=\"" + transform + "\">\n";
    // A transparent ground is no rectangle at all.
    if ((style.ground >> 24) != 0) {
        svg += "<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
               hexColour(style.ground) + "\"/>\n";
    }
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
