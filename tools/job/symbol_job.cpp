#include "job/symbol_job.h"

#include "gdiplus.h"
#include "gs1/gs1_check.h"
#include "job/gs1_geometry_findings.h"
#include "job/print_geometry.h"
#include "job/text_fit.h"
#include "output/png_output.h"
#include "output/rotation.h"
#include "output/symbol_output.h"
#include "text/printable_text.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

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
    char text[200];
    std::snprintf(text, sizeof text, "the text line of %g pt %s at %g dpi (platform status %d)",
                  static_cast<double>(symbol.textLine.emSize),
                  status == Gdiplus::ValueOverflow ? "is too large to draw" : "could not be drawn",
                  static_cast<double>(dpi), status);
    return text;
}

std::string unrecordedResolutionMessage(float dpi) {
    char text[200];
    std::snprintf(text, sizeof text, "--dpi %g: PNG records at most 2^31 - 1 pixels per metre (%.0f dpi)",
                  static_cast<double>(dpi), std::floor(kLargestPngResolution));
    return text;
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

}  // namespace

bool checkGs1Findings(const ToolOptions& options, const std::string& data, Diagnostics& diagnostics) {
    if (!options.gs1) return true;
    std::vector<std::string> findings = checkGs1Data(data);
    // A finding quotes the data, which may hold any byte.
    for (const std::string& finding : findings) diagnostics.push_back({!options.check, printableText(finding)});
    return !(options.check && !findings.empty());
}

std::optional<SymbolDescription> describeData(const SymbolRequest& base, const std::string& data,
                                              Diagnostics& diagnostics) {
    SymbolRequest request = base;
    // The tool's data is Latin-1: what it made of the typed text, or with
    // --raw what a scanner reads the bytes as.
    request.textLine.charset = TextCharset::Latin1;
    if (!setRequestData(request, data)) {
        diagnostics.push_back({false, "the data is " + std::to_string(data.size()) +
                                          " bytes long, the library takes at most " +
                                          std::to_string(kLongestDataText)});
        return std::nullopt;
    }
    SymbolDescription symbol = describeSymbol(request);
    if (!symbol.modules) {
        diagnostics.push_back({false, whyNoSymbol(symbol.failure, data, request.gs1)});
        return std::nullopt;
    }
    return symbol;
}

bool renderSymbol(const ToolOptions& options, const SymbolRequest& base, const std::string& data,
                  const std::string& outputPath, Diagnostics& diagnostics, SizeWarnings sizeWarnings) {
    // Data that yields no symbol needs no GS1 findings on top.
    std::optional<SymbolDescription> symbol = describeData(base, data, diagnostics);
    if (!symbol) return false;
    if (!checkGs1Findings(options, data, diagnostics)) return false;
    if (options.gs1) {
        if (sizeWarnings == SizeWarnings::Say) addGs1SizeWarnings(symbol->geometry, diagnostics);
        addGs1LengthWarnings(*symbol, diagnostics);
    }
    fitTextLine(options, *symbol, diagnostics);
    OutputFormat format = *outputFormatOf(outputPath);
    if (format == OutputFormat::Png && !pngRecordsResolution(options.dpi)) {
        diagnostics.push_back({false, unrecordedResolutionMessage(options.dpi)});
        return false;
    }
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    if (!isVector(format)) {
        Gdiplus::Status textStatus = Gdiplus::Ok;
        bitmap.reset(renderSymbolBitmap(*symbol, options.dpi, rasterOptionsFor(options), &textStatus));
        if (!bitmap) {
            diagnostics.push_back({false, "out of memory: the library made no bitmap"});
            return false;
        }
        Gdiplus::Status status = bitmap->GetLastStatus();
        if (status != Gdiplus::Ok) {
            diagnostics.push_back({false, noBitmapMessage(*symbol, options.dpi, status)});
            return false;
        }
        if (textStatus != Gdiplus::Ok) {
            diagnostics.push_back({false, noTextLineMessage(*symbol, options.dpi, textStatus)});
            return false;
        }
        if (options.rotation != 0) bitmap = rotatedBitmap(*bitmap, options.rotation);
        if (!bitmap) {
            diagnostics.push_back({false, "out of memory: no room to turn the bitmap"});
            return false;
        }
    }
    PageStyle style = pageStyleFor(options);
    std::string error;
    if (!writeSymbol({*symbol, bitmap.get(), style}, format, outputPath, error)) {
        diagnostics.push_back({false, error});
        return false;
    }
    return true;
}
