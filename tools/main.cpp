// kvra2: Code 128 / GS1-128 symbols from the command line.
#include "batch/batch.h"
#include "cli/tool_options.h"
#include "cli/usage.h"
#include "job/diagnostics.h"
#include "job/label_job.h"
#include "job/typed_data.h"
#include "output/ending_signals.h"
#include "verify/verify_command.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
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

// Memory running out ends the run here: one line written without
// allocating, no temporary file left, and none of the exit-time work done
// (the platform then keeps no font answer of this run).
[[noreturn]] void endOutOfMemory() noexcept {
    removeRegisteredFilesNow();
    static const char kMessage[] = "kvra2: out of memory\n";
    const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    static_cast<void>(written);
    _exit(kExitData);
}

// An exception nothing caught (a worker thread's, or one thrown through code
// that may not throw): memory running out is still the one-line error.
[[noreturn]] void endUncaught() noexcept {
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            endOutOfMemory();
        } catch (...) {}
    }
    std::abort();
}

// Output lost is a failure, whatever was written: a full disk or a reader
// that went away (EPIPE, SIGPIPE being ignored) gives one line and exit 1.
// A standard output that was closed from the start and never written to is
// no failure.
int finishStandardOutput(int exitCode) {
    const bool pending = __fpending(stdout) != 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    const int closeError = errno;
    if (!failedBefore && (closed || (!pending && closeError == EBADF))) return exitCode;
    if (exitCode != 0) return exitCode;  // the run has said what went wrong
    std::fprintf(stderr, "kvra2: cannot write to standard output: %s\n",
                 std::strerror(failedBefore || closeError == 0 ? EIO : closeError));
    return kExitData;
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

int runTool(int argc, char** argv) {
    // kvra2 verify IMAGE ...: a command of its own, with its own options.
    if (argc > 1 && std::strcmp(argv[1], "verify") == 0) return runVerifyCommand(argc - 1, argv + 1);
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
    return run(options);
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(endUncaught);
    std::signal(SIGPIPE, SIG_IGN);
    int exitCode = 0;
    try {
        exitCode = runTool(argc, argv);
    } catch (const std::bad_alloc&) {
        endOutOfMemory();
    }
    return finishStandardOutput(exitCode);
}
