#include "label/label.h"

#include "gdiplus.h"
#include "label/gs1_geometry_findings.h"
#include "label/gs1_label_data.h"
#include "label/print_geometry.h"
#include "label/scanned_text.h"
#include "label/text_fit.h"
#include "label/text_placement.h"
#include "messages/printable_text.h"
#include "writers/pbm_output.h"
#include "writers/pdf_output.h"
#include "writers/png_output.h"
#include "writers/rotation.h"
#include "writers/svg_output.h"
#include "writers/zpl_native.h"
#include "writers/zpl_output.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

namespace kvra2 {

namespace {

Diagnostic error(FindingKind kind, std::string text) { return {false, std::move(text), kind}; }

std::string noBitmapMessage(const SymbolDescription& symbol, float dpi, int status) {
    PixelSize size = pixelSizeAt(symbol, dpi);
    char text[200];
    if (status == Gdiplus::OutOfMemory) {
        std::snprintf(text, sizeof text, "out of memory for a bitmap of %g x %g pixels", size.exactWidth,
                      size.exactHeight);
        return text;
    }
    std::snprintf(text, sizeof text,
                  "no bitmap: the symbol is %g x %g mm, %g x %g pixels at %g dpi (platform status %d)",
                  static_cast<double>(symbol.widthMm), static_cast<double>(symbol.heightMm), size.exactWidth,
                  size.exactHeight, static_cast<double>(dpi), status);
    return text;
}

std::string noTextLineMessage(const SymbolDescription& symbol, float dpi, int status) {
    // No family at all, not even the fallback: fontconfig lists no font.
    const char* why = status == Gdiplus::FontFamilyNotFound
                          ? ": fontconfig finds no font (none installed, or its configuration names none; "
                            "FONTCONFIG_FILE, when set, must name a regular file or folder)"
                          : "";
    char text[320];
    std::snprintf(text, sizeof text, "the text line of %g pt %s at %g dpi%s (platform status %d)",
                  static_cast<double>(symbol.textLine.emSize),
                  status == Gdiplus::ValueOverflow ? "is too large to draw" : "could not be drawn",
                  static_cast<double>(dpi), why, status);
    return text;
}

Diagnostic unrecordedResolution(float dpi) {
    char text[200];
    const double most = std::floor(kLargestPngResolution);
    std::snprintf(text, sizeof text, "%g dpi: PNG records at most 2^31 - 1 pixels per metre (%.0f dpi)",
                  static_cast<double>(dpi), most);
    return hinted(error(FindingKind::Geometry, text), HintKind::AtMost, HintSetting::Dpi, most);
}

std::string whyNoSymbol(SymbolFailure failure, const std::string& data, bool gs1) {
    if (failure == SymbolFailure::EmptyData) return "the data is empty";
    if (failure == SymbolFailure::NoMemory) return "out of memory";
    std::string quoted = "'" + printableText(data) + "' yields no symbol: ";
    const char* after = gs1 ? "" : " after the escapes";
    if (failure == SymbolFailure::TooLong) {
        return quoted + "more than " + std::to_string(kLongestEncodedText) + " bytes are left to encode" + after;
    }
    return quoted + "nothing is left to encode" + after;
}

// The symbol of the data under the settled request; nothing, with the reason
// in findings, when the data yields none.
Status describeData(const LabelRequest& label, SymbolRequest request, SymbolDescription& symbol,
                    Diagnostics& findings) {
    if (!setRequestData(request, label.data)) {
        findings.push_back(error(FindingKind::Data, "the data is " + std::to_string(label.data.size()) +
                                                        " bytes long, the library takes at most " +
                                                        std::to_string(kLongestDataText)));
        return Status::Data;
    }
    symbol = describeSymbol(request);
    if (!symbol.modules) {
        findings.push_back(error(FindingKind::Data, whyNoSymbol(symbol.failure, label.data, request.gs1)));
        return symbol.failure == SymbolFailure::NoMemory ? Status::NoMemory : Status::Data;
    }
    // Data that yields no symbol has its one error; a symbol made is worth
    // a word on each tilde it read otherwise than it looks.
    if (label.escapes) addEscapeWarnings(label.data, findings);
    // The line says what a scanner reads: the escapes' bytes, no control
    // characters. Never longer than the data, so it fits where the data did.
    const std::string shown = scannedText(label.data, label.escapes);
    std::memcpy(symbol.textLine.text, shown.c_str(), shown.size() + 1);
    return Status::Ok;
}

// The symbol of the request's data; for GS1 data only after it reads as
// element strings, with GS1's findings after the symbol, since data that
// yields no symbol needs none on top.
Status describeAndCheck(const LabelRequest& label, const SymbolRequest& request, SymbolDescription& symbol,
                        Diagnostics& findings) {
    if (!label.gs1 || label.data.empty()) return describeData(label, request, symbol, findings);
    Gs1LabelData data;
    Status status = readGs1LabelData(label, data, findings);
    if (status != Status::Ok) return status;
    status = describeGs1LabelData(data, request, symbol, findings);
    if (status != Status::Ok) return status;
    return checkGs1LabelData(label, data, findings);
}

Status settle(const LabelRequest& request, SymbolRequest& settled, Diagnostics& findings) {
    settled = symbolRequestOf(request);
    Diagnostic why = error(FindingKind::Geometry, "");
    if (!settlePrintGeometry(request, settled, findings, why)) {
        findings.push_back(std::move(why));
        return Status::Geometry;
    }
    return Status::Ok;
}

PageKind pageKindOf(OutputFormat format) {
    return format == OutputFormat::Eps  ? PageKind::Eps
           : format == OutputFormat::Ps ? PageKind::PostScript
                                        : PageKind::Pdf;
}

// A length in millimetres as given on whole pixels that cover it: rounded
// up, so that the right quiet zone keeps all it asked for.
float coveringMm(float mm, float dpi) {
    if (!std::isfinite(mm)) return mm;
    const double pixelsPerMm = dpi / kMillimetresPerInch;
    const double exact = static_cast<double>(mm) * pixelsPerMm;
    // Less than a pixel stays as it is, for the platform to refuse.
    if (exact < 1) return mm;
    const double pixels = std::ceil(exact - 1e-6);
    // A thousandth of a pixel over the whole one, so that the single
    // precision millimetres still truncate to it.
    return static_cast<float>((pixels + 1e-3) / pixelsPerMm);
}

// The millimetres as given on a bitmap of whole pixels that covers them.
SymbolDescription roundedUp(const SymbolDescription& symbol, float dpi) {
    SymbolDescription copy;
    copy.failure = symbol.failure;
    copy.modules.reset(symbol.modules ? strdup(symbol.modules.get()) : nullptr);
    copy.moduleCount = symbol.moduleCount;
    copy.geometry = symbol.geometry;
    copy.textLine = symbol.textLine;
    copy.widthMm = coveringMm(symbol.widthMm, dpi);
    copy.heightMm = coveringMm(symbol.heightMm, dpi);
    return copy;
}

// The rows the line's ink covers on the bitmap, as the platform measures
// it; nothing when it is not measured (without memory for it, too: the
// rows are then taken as they come).
std::optional<RowSpan> textInkRows(const SymbolDescription& symbol, float dpi, const RasterOptions& options) {
    std::optional<TextInk> ink;
    try {
        ink = measureTextInk(symbol, dpi, options);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!ink) return std::nullopt;
    const double pixelsPerMm = static_cast<double>(dpi) / 25.4;
    const double top = std::floor(ink->top * pixelsPerMm);
    const double bottom = std::ceil((ink->top + ink->height) * pixelsPerMm);
    if (!(top >= 0) || !(bottom < 2147483647.0)) return std::nullopt;
    return RowSpan{static_cast<int>(top), static_cast<int>(bottom)};
}

// ^BC's own line prints the encoded characters, GS1's without brackets.
ZplTextLine zplTextLineOf(const LabelRequest& request) {
    const char justification = request.textAlign == TextAlign::Left    ? 'L'
                               : request.textAlign == TextAlign::Right ? 'R'
                                                                       : 'C';
    return ZplTextLine{request.gs1, justification};
}

Status writeFailure(OutputFormat format, const WriteError& why, Diagnostics& findings) {
    Diagnostic failure = error(FindingKind::Output, why.reason);
    failure.systemError = why.code;
    findings.push_back(std::move(failure));
    if (why.code == ENOMEM) return Status::NoMemory;
    return isCairoPage(format) && why.code == 0 ? Status::Unsupported : Status::Write;
}

}  // namespace

Status checkLabelRequest(const LabelRequest& request, Diagnostics& findings) {
    SymbolRequest settled;
    Status status = settle(request, settled, findings);
    if (status == Status::Ok && request.gs1) addGs1SizeWarnings(settled.geometry, findings);
    return status;
}

Status encodeLabel(const LabelRequest& request, ModuleString& modules, Diagnostics& findings) {
    SymbolDescription symbol;
    Status status = describeAndCheck(request, symbolRequestOf(request), symbol, findings);
    if (status != Status::Ok) return status;
    modules = std::move(symbol.modules);
    return Status::Ok;
}

Status makeLabel(const LabelRequest& request, Label& label, Diagnostics& findings) {
    label.request = request;
    SymbolRequest settled;
    Status status = settle(request, settled, findings);
    if (status != Status::Ok) return status;
    status = describeAndCheck(request, settled, label.symbol, findings);
    if (status != Status::Ok) return status;
    if (request.gs1) {
        addGs1SizeWarnings(label.symbol.geometry, findings);
        addGs1LengthWarnings(label.symbol, findings);
    }
    fitTextLine(request, label.symbol, findings);
    applyTextGap(request, label.symbol);
    // The vector formats place the built-in face's glyphs as the bitmap
    // the line was measured on does.
    label.symbol.textLine.glyphDpi = request.dpi;
    label.symbol.textLine.glyphsAntiAliased = textAntiAliased(rasterOptionsFor(request, request.format), request.dpi);
    return Status::Ok;
}

PixelSize labelPixelSize(const Label& label) {
    const float dpi = label.request.dpi;
    if (label.request.layout != LayoutMode::Exact) return pixelSizeAt(label.symbol, dpi);
    SymbolDescription covering;  // its size alone counts
    covering.widthMm = coveringMm(label.symbol.widthMm, dpi);
    covering.heightMm = coveringMm(label.symbol.heightMm, dpi);
    return pixelSizeAt(covering, dpi);
}

Status labelBitmap(const Label& label, OutputFormat format, std::unique_ptr<Gdiplus::Bitmap>& bitmap,
                   Diagnostics& findings, AlikeRows* alike) {
    if (alike != nullptr) *alike = AlikeRows();
    const float dpi = label.request.dpi;
    Gdiplus::Status textStatus = Gdiplus::Ok;
    SymbolDescription rounded;
    const SymbolDescription* drawn = &label.symbol;
    if (label.request.layout == LayoutMode::Exact) {
        rounded = roundedUp(label.symbol, dpi);
        drawn = &rounded;
    }
    const RasterOptions options = rasterOptionsFor(label.request, format);
    bitmap.reset(renderSymbolBitmap(*drawn, dpi, options, &textStatus));
    if (!bitmap) {
        findings.push_back(error(FindingKind::Render, "out of memory: the library made no bitmap"));
        return Status::NoMemory;
    }
    Gdiplus::Status status = bitmap->GetLastStatus();
    if (status != Gdiplus::Ok) {
        findings.push_back(error(FindingKind::Render, noBitmapMessage(label.symbol, dpi, status)));
        return status == Gdiplus::OutOfMemory ? Status::NoMemory : Status::Render;
    }
    if (textStatus != Gdiplus::Ok) {
        findings.push_back(error(FindingKind::Text, noTextLineMessage(label.symbol, dpi, textStatus)));
        return textStatus == Gdiplus::OutOfMemory ? Status::NoMemory : Status::Render;
    }
    const int height = static_cast<int>(bitmap->GetHeight());
    const int rotation = label.request.rotation;
    if (rotation != 0) bitmap = rotatedBitmap(*bitmap, rotation);
    if (!bitmap) {
        findings.push_back(error(FindingKind::Render, "out of memory: no room to turn the bitmap"));
        return Status::NoMemory;
    }
    if (alike != nullptr && !swapsSides(rotation)) {
        const std::optional<RowSpan> ink = textInkRows(*drawn, dpi, options);
        *alike = alikeRowsOf(*drawn, dpi, options, height, ink ? &*ink : nullptr);
        if (rotation == 180) *alike = alike->upsideDown(height);
    }
    return Status::Ok;
}

Status writePdfOfLabels(const Label* const* labels, std::size_t count, std::FILE* out, Diagnostics& findings) {
    std::vector<const SymbolDescription*> symbols;
    symbols.reserve(count);
    for (std::size_t i = 0; i < count; ++i) symbols.push_back(&labels[i]->symbol);
    WriteError failure;
    const bool written =
        writePages(symbols.data(), count, PageKind::Pdf, pageStyleFor(labels[0]->request), out, failure);
    return written ? Status::Ok : writeFailure(OutputFormat::Pdf, failure, findings);
}

Status writeLabel(const Label& label, OutputFormat format, std::FILE* out, Diagnostics& findings) {
    Diagnostic why = error(FindingKind::Geometry, "");
    if (!formatCanHold(label.request, format, why)) {
        findings.push_back(std::move(why));
        return Status::Geometry;
    }
    if (format == OutputFormat::Png && !pngRecordsResolution(label.request.dpi)) {
        findings.push_back(unrecordedResolution(label.request.dpi));
        return Status::Geometry;
    }
    WriteError failure;
    bool written = false;
    ZplForm zplForm = label.request.zplForm;
    if (format == OutputFormat::Zpl && (zplForm == ZplForm::Native || zplForm == ZplForm::NativeOrZ64)) {
        const ZplTextLine line = zplTextLineOf(label.request);
        std::string whyNot = whyNotNative(label.symbol, label.request.dpi, label.request.rotation, line);
        if (whyNot.empty()) {
            written = writeText(zplNativeLabel(label.symbol, label.request.dpi, label.request.zplPlacement, line), out,
                                failure);
            return written ? Status::Ok : writeFailure(format, failure, findings);
        }
        if (zplForm == ZplForm::Native) {
            findings.push_back(error(FindingKind::Geometry, std::move(whyNot)));
            return Status::Geometry;
        }
        zplForm = ZplForm::GraphicZ64;
    }
    if (isVector(format)) {
        const PageStyle style = pageStyleFor(label.request);
        const SymbolDescription* one = &label.symbol;
        written = format == OutputFormat::Svg ? writeSvg(label.symbol, style, out, failure)
                                              : writePages(&one, 1, pageKindOf(format), style, out, failure);
    } else {
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
        AlikeRows alike;
        Status status = labelBitmap(label, format, bitmap, findings, &alike);
        if (status != Status::Ok) return status;
        switch (format) {
        case OutputFormat::Pbm: written = writePbm(*bitmap, out, failure, alike); break;
        case OutputFormat::Zpl:
            written = writeZpl(*bitmap, zplForm, label.request.zplPlacement, out, failure, alike);
            break;
        default: written = writePng(*bitmap, out, failure, alike); break;
        }
    }
    return written ? Status::Ok : writeFailure(format, failure, findings);
}

}  // namespace kvra2
