// kvra2: Code 128 / GS1-128 symbols from the command line.
#include "batch/batch.h"
#include "job/diagnostics.h"
#include "kvra2.h"
#include "job/library_settings.h"
#include "job/module_pattern.h"
#include "job/snap.h"
#include "job/symbol_job.h"
#include "cli/tool_options.h"
#include "cli/usage.h"

#include <clocale>
#include <cstdio>

namespace {

constexpr int kExitData = 1;
constexpr int kExitUsage = 2;

void snapModuleWidthToDots(float dpi) {
    SnappedWidth snapped = snapModuleWidth(KVRA2getModuleWidth(), dpi);
    KVRA2setModuleWidth(snapped.moduleWidth);
    std::fprintf(stderr, "kvra2: module width snapped to %.7g mm (%.0f dots at %g dpi)\n",
                 static_cast<double>(snapped.moduleWidth), snapped.dots, static_cast<double>(dpi));
}

int printPattern(const ToolOptions& options, const std::string& data) {
    Diagnostics diagnostics;
    std::optional<std::string> modules = modulePattern(data, options.gs1);
    if (!modules) {
        diagnostics.push_back({false, whyNoPattern(data, options.gs1)});
    } else if (!checkGs1Findings(options, data, diagnostics)) {
        modules.reset();
    }
    printDiagnostics(diagnostics);
    if (!modules) return kExitData;
    std::printf("%s\n", modules->c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Texts handed to the platform are read in the user's character set.
    std::setlocale(LC_CTYPE, "");

    ToolOptions options;
    std::string error;
    switch (parseToolOptions(argc, argv, options, error)) {
    case ParseOutcome::Help: printHelp(stdout); return 0;
    case ParseOutcome::Version: printVersion(stdout); return 0;
    case ParseOutcome::UsageError: std::fprintf(stderr, "kvra2: %s\n", error.c_str()); return kExitUsage;
    case ParseOutcome::Run: break;
    }

    applyLibrarySettings(options);
    std::string data = options.data ? *options.data : std::string(KVRA2getDataToEncode());
    if (options.pattern) return printPattern(options, data);
    if (options.snap) snapModuleWidthToDots(options.dpi);
    if (options.batchFile) return runBatch(options);

    Diagnostics diagnostics;
    bool written = renderSymbol(options, data, options.output, diagnostics);
    printDiagnostics(diagnostics);
    return written ? 0 : kExitData;
}
