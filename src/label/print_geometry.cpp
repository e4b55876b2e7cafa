#include "label/print_geometry.h"

#include "label/snap.h"
#include "writers/colour.h"
#include "writers/zpl_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace kvra2 {

namespace {

// Code 128 wants ten modules of clear space each side; the library's
// margin stays the least, so that narrow modules keep today's margin.
constexpr double kQuietZoneModules = 10;

std::string formatted(const char* format, double a, double b, double c, double d) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// The formats printed at --dpi: the raster ones, and PDF, which goes to a
// printer too; SVG keeps the millimetres unless --snap asks.
bool isRaster(OutputFormat format) {
    return format == OutputFormat::Png || format == OutputFormat::Pbm || format == OutputFormat::Zpl ||
           isCairoPage(format);
}

// ZPL counts in the printer's dots, so its label is the whole-dot bitmap at
// a resolution printers have.
bool zplCanPrint(const LabelRequest& options, OutputFormat format, Diagnostic& error) {
    if (format != OutputFormat::Zpl) return true;
    if ((options.layout == LayoutMode::Exact)) {
        error.text = "a ZPL label is printed in whole dots, not in millimetres as given";
        error.hint = {HintKind::Set, HintSetting::Layout, static_cast<double>(LayoutMode::Auto)};
    } else if (!isPrinterResolution(options.dpi)) {
        error.text = formatted("a ZPL label is printed at the printer's resolution, and %g dpi is none of ",
                               static_cast<double>(options.dpi), 0, 0, 0) +
                     kPrinterResolutions;
        error.hint = {HintKind::Set, HintSetting::Dpi, nearestPrinterResolution(options.dpi)};
    } else {
        return true;
    }
    return false;
}

// PBM and ZPL hold one bit a dot: ink or none. Other colours are refused
// rather than thresholded into something the user did not ask for.
bool bilevelCanHold(const LabelRequest& options, OutputFormat format, Diagnostic& error) {
    if (!isBilevel(format)) return true;
    const char* file = format == OutputFormat::Pbm ? "a PBM file" : "a ZPL label";
    if (options.foreground && !isBlack(*options.foreground)) {
        error.text = "bars of " + hexColour(*options.foreground) + ": " + file + " has black bars only";
        error.hint = {HintKind::Set, HintSetting::BarColour, kOpaqueBlack};
    } else if (options.background && !isPaper(*options.background)) {
        error.text = "a ground of " + hexColour(*options.background) + ": " + file + " has no ground colour";
        error.hint = {HintKind::Set, HintSetting::GroundColour, kOpaqueWhite};
    } else {
        return true;
    }
    return false;
}

void noteContrast(const LabelRequest& options, Diagnostics& notes) {
    if (!options.foreground && !options.background) return;
    for (std::string& warning :
         contrastWarnings(options.foreground.value_or(kOpaqueBlack), options.background.value_or(kOpaqueWhite))) {
        notes.push_back({true, std::move(warning), FindingKind::Colour});
    }
}

void noteModuleWidth(const LabelRequest& options, float requested, double dots, float snapped, Diagnostics& notes) {
    double change = (snapped - requested) / static_cast<double>(requested);
    bool notable = std::fabs(change) > kNotableModuleChange;
    // --snap asked for the rounding, so it is told what came of it.
    if (!notable && !(options.layout == LayoutMode::WholeDots)) return;
    std::string text = formatted("module width snapped to %.4g mm (%.0f dots at %g dpi)", snapped, dots,
                                 static_cast<double>(options.dpi), 0);
    if (notable) text += formatted(", %+.0f %% off the %.4g mm asked for", change * 100, requested, 0, 0);
    Diagnostic note{notable, text};
    note.note = !notable;
    if (notable) note.hint = {HintKind::Set, HintSetting::Layout, static_cast<double>(LayoutMode::Exact)};
    notes.push_back(std::move(note));
}

// The margin left and right, in modules of the given width: --margin-x
// when given (in mm, so scaled), else --quiet-zone, else the default.
double quietZoneIn(const LabelRequest& options, double module, double defaultMargin, double mmToUnits) {
    if (options.marginX) return *options.marginX * mmToUnits;
    if (options.quietZone) return *options.quietZone * module;
    return std::max(defaultMargin * mmToUnits, kQuietZoneModules * module);
}

void snapToDots(const LabelRequest& options, SymbolRequest& request, Diagnostics& notes) {
    const float dpi = options.dpi;
    const SymbolGeometry& g = request.geometry;
    DotGeometry dots{};
    dots.module = nearestDots(g.moduleWidth, dpi, 1);
    double marginDots = quietZoneIn(options, dots.module, kDefaultSymbolRequest.geometry.marginX, dotsIn(1, dpi));
    dots.marginX = std::max(0.0, std::floor(marginDots + 0.5));
    dots.marginY = nearestDots(g.marginY, dpi, 0);
    dots.barHeight = nearestDots(g.barHeight, dpi, 1);
    if (request.textLine.shown) dots.textBand = nearestDots(request.textLine.size * kMillimetresPerPoint, dpi, 1);
    float requested = g.moduleWidth;
    applyDotGeometry(request, dots, dpi);
    noteModuleWidth(options, requested, dots.module, request.geometry.moduleWidth, notes);
}

// The reduction in dots (rounded to whole ones for whole-dot output), or
// nothing with error set when a bar or space would keep less than one dot
// or less than half a module.
std::optional<double> reductionDots(const LabelRequest& options, double moduleDots, bool wholeDots, Diagnostics& notes,
                                    Diagnostic& error) {
    const DotLength& asked = *options.barWidthReduction;
    const double dpi = options.dpi;
    double dots = asked.inDots ? asked.value : dotsIn(asked.value, options.dpi);
    if (wholeDots && dots != std::floor(dots)) {
        double whole = std::floor(dots + 0.5);
        if (std::fabs(whole - dots) > kNotableModuleChange * std::fabs(dots)) {
            notes.push_back({true, formatted("bar width reduction of %.3g dots rounded to %.0f at %g dpi (%.4g mm)",
                                             dots, whole, dpi, whole * kMillimetresPerInch / dpi)});
        }
        dots = whole;
    }
    double most = std::min(moduleDots / 2, moduleDots - 1);
    if (std::fabs(dots) > most + 1e-9) {
        const double allowed = std::max(0.0, std::floor(most + 1e-9));
        error.text = "a bar width reduction of " +
                     (asked.inDots ? formatted("%g dots at %g dpi", asked.value, dpi, 0, 0)
                                   : formatted("%g mm is %.3g dots at %g dpi and", asked.value, dots, dpi, 0)) +
                     " would leave " + (dots > 0 ? "bars" : "spaces") +
                     formatted(
                         " of %.3g; every bar and space keeps one dot and half a module, so %.3g-dot modules "
                         "allow at most %.3g",
                         moduleDots - std::fabs(dots), moduleDots, allowed, 0);
        error.hint = {HintKind::Set, HintSetting::BarWidthReduction, dots > 0 ? allowed : -allowed};
        return std::nullopt;
    }
    return dots;
}

}  // namespace

bool usesWholeDots(const LabelRequest& options) {
    if ((options.layout == LayoutMode::Exact)) return false;
    const OutputFormat format = options.format;
    return (options.layout == LayoutMode::WholeDots) || isRaster(format) ||
           (format == OutputFormat::Svg && options.svgPixels);
}

bool formatCanHold(const LabelRequest& options, OutputFormat format, Diagnostic& error) {
    return zplCanPrint(options, format, error) && bilevelCanHold(options, format, error);
}

RasterOptions rasterOptionsFor(const LabelRequest& options, OutputFormat format) {
    RasterOptions raster;
    raster.mode = (options.layout == LayoutMode::Exact) ? RasterMode::AsSpecified : RasterMode::WholeDots;
    raster.bars = options.foreground.value_or(kOpaqueBlack);
    raster.ground = options.background.value_or(kOpaqueWhite);
    raster.barsFromLeftEdges = options.layout == LayoutMode::Exact;
    // One bit a dot has no transparency: no ink is the paper's white.
    if (isBilevel(format) && isPaper(raster.ground)) raster.ground = kOpaqueWhite;
    return raster;
}

PageStyle pageStyleFor(const LabelRequest& options) {
    PageStyle style;
    style.rotation = options.rotation;
    style.bars = options.foreground.value_or(kOpaqueBlack);
    style.ground = options.background.value_or(kOpaqueWhite);
    if (options.svgPixels) style.svgPixelDpi = options.dpi;
    if (usesWholeDots(options)) style.dotDpi = options.dpi;
    style.svgText = options.svgText;
    style.sheet = options.sheet;
    style.sheet.dpi = options.dpi;
    return style;
}

bool settlePrintGeometry(const LabelRequest& options, SymbolRequest& request, Diagnostics& notes, Diagnostic& error) {
    if (!formatCanHold(options, options.format, error)) return false;
    noteContrast(options, notes);
    // Office printers print at 300, 600 or 1200 dpi: whole dots at another
    // resolution fall between theirs.
    if ((options.format == OutputFormat::Pdf || options.format == OutputFormat::Ps) && options.sheet.pageWidthMm > 0 &&
        usesWholeDots(options) && std::fmod(1200.0, static_cast<double>(options.dpi)) != 0) {
        notes.push_back(hinted({true,
                                formatted("the sheet's labels are laid out in whole dots at %g dpi; office printers "
                                          "print at 300, 600 or 1200 dpi, which splits them",
                                          static_cast<double>(options.dpi), 0, 0, 0),
                                FindingKind::Geometry},
                               HintKind::Set, HintSetting::Dpi, options.dpi > 450 ? 600 : 300));
    }
    bool wholeDots = usesWholeDots(options);
    double moduleDots = dotsIn(request.geometry.moduleWidth, options.dpi);
    if (wholeDots && moduleDots < 0.5) {
        error.text = formatted("a module of %g mm is %.2g dots at %g dpi, too little to round to one",
                               request.geometry.moduleWidth, moduleDots, static_cast<double>(options.dpi), 0);
        // Half a dot rounds to one.
        error.hint = {HintKind::AtLeast, HintSetting::Dpi,
                      std::ceil(0.5 * kMillimetresPerInch / request.geometry.moduleWidth)};
        return false;
    }
    if (options.quietZone && *options.quietZone < kQuietZoneModules) {
        notes.push_back({true, formatted("a quiet zone of %g modules is less than the %g that scanners need",
                                         *options.quietZone, kQuietZoneModules, 0, 0)});
    }
    if (wholeDots) {
        snapToDots(options, request, notes);
    } else {
        request.geometry.marginX = static_cast<float>(
            quietZoneIn(options, request.geometry.moduleWidth, kDefaultSymbolRequest.geometry.marginX, 1));
    }
    if (options.barWidthReduction) {
        double module = wholeDots ? nearestDots(request.geometry.moduleWidth, options.dpi, 1)
                                  : dotsIn(request.geometry.moduleWidth, options.dpi);
        std::optional<double> dots = reductionDots(options, module, wholeDots, notes, error);
        if (!dots) return false;
        request.geometry.barWidthReduction = wholeDots ? millimetresOfDots(*dots, options.dpi)
                                                       : static_cast<float>(*dots * kMillimetresPerInch / options.dpi);
    }
    return true;
}

}  // namespace kvra2
