// kvra2: Code 128 / GS1-128 symbols from the command line.
#include "batch/batch.h"
#include "cli/tool_options.h"
#include "cli/usage.h"
#include "job/diagnostics.h"
#include "job/gs1_geometry_findings.h"
#include "job/print_geometry.h"
#include "job/symbol_job.h"
#include "job/symbol_request_options.h"
#include "job/typed_data.h"

#include <clocale>
#include <cstdio>

namespace {

constexpr int kExitData = 1;
constexpr int kExitUsage = 2;

int printPattern(const ToolOptions& options, const SymbolRequest& request, const std::string& data) {
    Diagnostics diagnostics;
    std::optional<SymbolDescription> symbol = describeData(request, data, diagnostics);
    if (symbol && !checkGs1Findings(options, data, diagnostics)) symbol.reset();
    printDiagnostics(diagnostics);
    if (!symbol) return kExitData;
    std::printf("%s\n", symbol->modules.get());
    return 0;
}

bool allAscii(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* byte = argv[i]; *byte != '\0'; ++byte) {
            if (static_cast<unsigned char>(*byte) >= 0x80) return false;
        }
    }
    return true;
}

void readInUsersCharset() { std::setlocale(LC_CTYPE, ""); }

}  // namespace

int main(int argc, char** argv) {
    // DATA is read in the user's character set (and so are the font name
    // handed to the platform and the lines of a batch). Loading the locale
    // is a good part of a one-label run, and every character set a locale
    // names reads ASCII bytes as ASCII: a run whose only text is ASCII
    // arguments reads the same without it.
    const bool asciiArguments = allAscii(argc, argv);
    if (!asciiArguments) readInUsersCharset();

    ToolOptions options;
    std::string error;
    const ParseOutcome outcome = parseToolOptions(argc, argv, options, error);
    if (asciiArguments && (options.batchFile || options.dataFromStandardInput)) readInUsersCharset();
    switch (outcome) {
    case ParseOutcome::Help: printHelp(stdout); return 0;
    case ParseOutcome::Version: printVersion(stdout); return 0;
    case ParseOutcome::UsageError: std::fprintf(stderr, "kvra2: %s\n", error.c_str()); return kExitUsage;
    case ParseOutcome::Run: break;
    }

    SymbolRequest request = requestFromOptions(options);
    std::string data;
    if (!options.batchFile) {
        Diagnostics refusal;
        std::optional<std::string> typed = commandLineData(options, request, refusal);
        printDiagnostics(refusal);
        if (!typed) return kExitData;
        data = *typed;
    }
    if (options.pattern) return printPattern(options, request, data);
    Diagnostics notes;
    if (!settlePrintGeometry(options, request, notes, error)) {
        std::fprintf(stderr, "kvra2: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.gs1 && options.batchFile) addGs1SizeWarnings(request.geometry, notes);
    printDiagnostics(notes);
    if (options.batchFile) return runBatch(options, request);

    Diagnostics diagnostics;
    bool written = renderSymbol(options, request, data, options.output, diagnostics, SizeWarnings::Say);
    printDiagnostics(diagnostics);
    return written ? 0 : kExitData;
}
