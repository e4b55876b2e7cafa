// kvra2: Code 128 / GS1-128 symbols from the command line.
#include "batch/batch.h"
#include "cli/tool_options.h"
#include "cli/usage.h"
#include "job/diagnostics.h"
#include "job/label_job.h"
#include "job/typed_data.h"
#include "verify/verify_command.h"

#include <clocale>
#include <cstdio>
#include <new>

namespace {

constexpr int kExitData = 1;
constexpr int kExitUsage = 2;

int printPattern(const kvra2_request& request, const std::string& data) {
    Diagnostics diagnostics;
    std::optional<std::string> pattern = patternOf(request, data, diagnostics);
    printDiagnostics(diagnostics);
    if (!pattern) return kExitData;
    std::printf("%s\n", pattern->c_str());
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

int run(const ToolOptions& options) {
    RequestHandle request = requestFromOptions(options);
    if (!request) throw std::bad_alloc();
    std::string data;
    if (!options.batchFile) {
        Diagnostics refusal;
        std::optional<std::string> typed = commandLineData(options, requestData(*request), refusal);
        printDiagnostics(refusal);
        if (!typed) return kExitData;
        data = *typed;
    }
    if (options.pattern) return printPattern(*request, data);
    Diagnostics notes;
    std::string error;
    if (!checkRequest(*request, options.batchFile.has_value(), notes, error)) {
        std::fprintf(stderr, "kvra2: %s\n", error.c_str());
        return kExitUsage;
    }
    printDiagnostics(notes);
    if (options.batchFile) return runBatch(options, *request);

    Diagnostics diagnostics;
    int storageFailure = 0;
    bool written = renderLabel(*request, data, options.output, diagnostics, SizeWarnings::Say, storageFailure);
    printDiagnostics(diagnostics);
    return written ? 0 : kExitData;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "verify") {
        try {
            return runVerifyCommand(argc - 1, argv + 1);
        } catch (const std::bad_alloc&) {
            std::fputs("kvra2 verify: out of memory\n", stderr);
            return kExitUsage;
        }
    }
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
    try {
        return run(options);
    } catch (const std::bad_alloc&) {
        std::fputs("kvra2: out of memory\n", stderr);
        return kExitData;
    }
}
