#include "job/symbol_job.h"

#include "gdiplus.h"
#include "gs1/gs1_check.h"
#include "kvra2.h"
#include "job/library_settings.h"
#include "job/module_pattern.h"
#include "output/symbol_output.h"

#include <cstdio>
#include <memory>

namespace {

// The sizes as the library computes them (no export offers them).
std::string noBitmapMessage(const std::string& modules, float dpi, int status) {
    BitmapSize size = bitmapSizeFor(static_cast<int>(modules.size()), currentSymbolLayout(), dpi);
    char text[200];
    std::snprintf(text, sizeof text,
                  "no bitmap: the symbol is %g x %g mm, %g x %g pixels at %g dpi (platform status %d)",
                  static_cast<double>(size.widthMm), static_cast<double>(size.heightMm),
                  size.widthMm * size.pixelsPerMm, size.heightMm * size.pixelsPerMm, static_cast<double>(dpi),
                  status);
    return text;
}

}  // namespace

bool checkGs1Findings(const ToolOptions& options, const std::string& data, Diagnostics& diagnostics) {
    if (!options.gs1) return true;
    std::vector<std::string> findings = checkGs1Data(data);
    for (std::string& finding : findings) diagnostics.push_back({!options.check, std::move(finding)});
    return !(options.check && !findings.empty());
}

bool renderSymbol(const ToolOptions& options, const std::string& data, const std::string& outputPath,
                  Diagnostics& diagnostics) {
    if (!storeDataText(data)) {
        diagnostics.push_back({false, "the data is " + std::to_string(data.size()) +
                                          " bytes long, the library takes at most " +
                                          std::to_string(kLongestDataText)});
        return false;
    }
    // Data that yields no symbol needs no GS1 findings on top.
    std::optional<std::string> modules = modulePattern(data, options.gs1);
    if (!modules) {
        diagnostics.push_back({false, whyNoPattern(data, options.gs1)});
        return false;
    }
    if (!checkGs1Findings(options, data, diagnostics)) return false;
    OutputFormat format = *outputFormatOf(outputPath);
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    if (format != OutputFormat::Svg) {
        bitmap.reset(KVRA2createCode(options.dpi));
        if (!bitmap) {
            diagnostics.push_back({false, "the library made no bitmap"});
            return false;
        }
        Gdiplus::Status status = bitmap->GetLastStatus();
        if (status != Gdiplus::Ok) {
            diagnostics.push_back({false, noBitmapMessage(*modules, options.dpi, status)});
            return false;
        }
    }
    std::string error;
    if (!writeSymbol({*modules, bitmap.get()}, format, outputPath, error)) {
        diagnostics.push_back({false, error});
        return false;
    }
    return true;
}
