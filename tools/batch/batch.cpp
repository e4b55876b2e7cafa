#include "batch/batch.h"

#include "batch/batch_lines.h"
#include "batch/line_outcomes.h"
#include "batch/progress_bar.h"
#include "job/label_job.h"
#include "job/typed_data.h"
#include "output/data_file_name.h"
#include "output/ending_signals.h"
#include "output/output_path.h"
#include "output/symbol_output.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// With --sheet or --zpl-stream the label's symbol is kept in the outcome,
// for the one output of the whole batch, instead of a file of its own.
LineOutcome makeLabel(const ToolOptions& options, const kvra2_request& request, const std::string& line,
                      std::size_t index) {
    LineOutcome outcome;
    if (line.empty()) {
        outcome.blank = true;
        return outcome;
    }
    try {
        const long number = static_cast<long>(index + 1);
        std::string output;
        if (options.namePattern) {
            std::string error;
            std::optional<std::string> named = namedOutputPath(*options.namePattern, line, number, error);
            if (!named) {
                outcome.diagnostics.push_back({false, error});
                return outcome;
            }
            output = std::move(*named);
        } else {
            output = numberedOutputPath(options.output, number);
        }
        std::optional<std::string> data = encodableData(options, line, DataSource::Line, outcome.diagnostics);
        int storageFailure = 0;
        if (options.sheet != KVRA2_PAGE_SYMBOL || options.zplStream) {
            if (data) outcome.symbol = makeSymbol(request, *data, outcome.diagnostics, SizeWarnings::Skip);
            outcome.written = outcome.symbol != nullptr;
            return outcome;
        }
        outcome.written =
            data && renderLabel(request, *data, output, outcome.diagnostics, SizeWarnings::Skip, storageFailure);
        if (!outcome.written && storageFailure != 0 && !outcome.diagnostics.empty()) {
            outcome.storageFailure = outcome.diagnostics.back().text;
        }
    } catch (const std::bad_alloc&) {
        outcome = LineOutcome();
        outcome.outOfMemory = true;
    }
    return outcome;
}

void makeClaimedLine(const ToolOptions& options, const kvra2_request& request, LineOutcomes& outcomes, std::size_t line,
                     const std::string& text) {
    LineOutcome outcome = makeLabel(options, request, text, line);
    // A full disk fails every later line alike: no more are started.
    if (!outcome.storageFailure.empty()) outcomes.stop();
    outcomes.finish(line, std::move(outcome));
}

void work(const ToolOptions& options, const kvra2_request& request, LineOutcomes& outcomes) {
    std::size_t line = 0;
    std::string text;
    while (outcomes.claim(line, text)) makeClaimedLine(options, request, outcomes, line, text);
}

// The labels made, in line order, as one PDF of sheets.
int writeSheet(const ToolOptions& options, const std::vector<SymbolHandle>& symbols, std::size_t lineCount,
               std::size_t failed) {
    std::vector<const kvra2_symbol*> made;
    for (const SymbolHandle& symbol : symbols) {
        if (symbol) made.push_back(symbol.get());
    }
    if (made.empty()) {
        std::fprintf(stderr, "kvra2: no line made a label; %zu failed, no file written\n", failed);
        return 1;
    }
    Diagnostics diagnostics;
    int storageFailure = 0;
    if (!writePdfOfSymbols(made, options.output, diagnostics, storageFailure)) {
        printDiagnostics(diagnostics, "");
        return 1;
    }
    std::fprintf(stderr, "kvra2: %zu of %zu labels written to %s, %zu failed\n", made.size(), lineCount,
                 options.output.c_str(), failed);
    return failed == 0 ? 0 : 1;
}

unsigned workersFor(const ToolOptions& options) {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return options.jobs != 0 ? options.jobs : cores;
}

// Lines made ahead of the one reported next, for each worker: enough that
// a slow line does not leave the others idle.
constexpr std::size_t kLinesAheadPerWorker = 4;

}  // namespace

int runBatch(const ToolOptions& options, const kvra2_request& request) {
    std::string error;
    BatchLines lines;
    // Only the progress bar needs the number of lines beforehand.
    if (!lines.open(*options.batchFile, progressBarWanted(), error)) {
        std::fprintf(stderr, "kvra2: %s\n", error.c_str());
        return 1;
    }
    if (options.namePattern && !makeNameFolder(*options.namePattern, error)) {
        std::fprintf(stderr, "kvra2: %s\n", error.c_str());
        return 1;
    }
    // A counted batch has no more workers than lines.
    unsigned workerCount = workersFor(options);
    if (lines.total())
        workerCount =
            static_cast<unsigned>(std::min<std::size_t>(workerCount, std::max<std::size_t>(*lines.total(), 1)));
    // Before any worker starts, so that every one of them leaves the
    // signals to the watcher.
    watchEndingSignals();
    LineOutcomes outcomes(lines, kLinesAheadPerWorker * workerCount);
    std::vector<std::thread> workers;
    // One worker is this thread itself: alone, it makes each line and then
    // reports it, as a batch always did; beside others, it makes lines
    // while the one it reports next is being made.
    // Fewer threads than asked for, or none, when the system has no more.
    for (unsigned i = 1; workerCount > 1 && i < workerCount; ++i) {
        try {
            workers.emplace_back(work, std::cref(options), std::cref(request), std::ref(outcomes));
        } catch (const std::system_error&) {
            break;
        }
    }

    // --zpl-stream: the labels go into the one output as they are reported.
    std::optional<LabelStream> stream;
    if (options.zplStream) {
        Diagnostics refusal;
        int storageFailure = 0;
        stream.emplace(options.output, KVRA2_FORMAT_ZPL);
        if (!stream->open(refusal, storageFailure)) {
            outcomes.stop();
            for (std::thread& worker : workers) worker.join();
            printDiagnostics(refusal);
            return 1;
        }
    }

    ProgressBar bar = startProgressBar(lines.total().value_or(0));
    std::size_t failed = 0;
    std::size_t made = 0;
    std::size_t blank = 0;
    bool stopped = false;
    std::vector<SymbolHandle> sheet;
    std::string text;
    for (std::size_t i = 0;; ++i) {
        LineOutcome outcome;
        if (workers.empty()) {
            if (!lines.next(text)) break;
            outcome = makeLabel(options, request, text, i);
        } else {
            std::size_t own = 0;
            while (!outcomes.readyToTake(i) && outcomes.claimWithoutWaiting(own, text)) {
                makeClaimedLine(options, request, outcomes, own, text);
            }
            if (!outcomes.take(i, outcome)) break;
        }
        made = i + 1;
        if (!outcome.storageFailure.empty()) {
            clearProgressBar(bar);
            std::fprintf(stderr, "kvra2: %s\n", outcome.storageFailure.c_str());
            stopped = true;
            break;
        }
        if (outcome.blank) {
            ++blank;
            clearProgressBar(bar);
            std::fprintf(stderr, "kvra2: line %zu: blank, skipped\n", i + 1);
            drawProgressBar(bar, i + 1);
            continue;
        }
        if (!outcome.written) ++failed;
        if (outcome.symbol && stream) {
            Diagnostics refusal;
            int storageFailure = 0;
            if (!stream->add(*outcome.symbol, refusal, storageFailure)) {
                clearProgressBar(bar);
                printDiagnostics(refusal);
                stopped = true;
                break;
            }
        } else if (outcome.symbol) {
            sheet.push_back(std::move(outcome.symbol));
        }
        if (outcome.outOfMemory || !outcome.diagnostics.empty()) clearProgressBar(bar);
        if (outcome.outOfMemory) {
            std::fprintf(stderr, "kvra2: line %zu: out of memory\n", i + 1);
        } else if (!outcome.diagnostics.empty()) {
            printDiagnostics(outcome.diagnostics, "line " + std::to_string(i + 1));
        }
        drawProgressBar(bar, i + 1);
    }
    outcomes.stop();
    for (std::thread& worker : workers) worker.join();
    clearProgressBar(bar);
    if (stopped) return 1;
    if (std::optional<std::string> readError = lines.error()) {
        std::fprintf(stderr, "kvra2: %s\n", readError->c_str());
        return 1;
    }
    const std::size_t labels = made - blank;
    if (options.sheet != KVRA2_PAGE_SYMBOL) return writeSheet(options, sheet, labels, failed);
    if (stream) {
        Diagnostics refusal;
        int storageFailure = 0;
        if (!stream->finish(refusal, storageFailure)) {
            printDiagnostics(refusal);
            return 1;
        }
    }
    std::string skipped;
    if (blank != 0) skipped = ", " + std::to_string(blank) + (blank == 1 ? " blank line" : " blank lines") + " skipped";
    std::fprintf(stderr, "kvra2: %zu of %zu labels written, %zu failed%s\n", labels - failed, labels, failed,
                 skipped.c_str());
    return failed == 0 ? 0 : 1;
}
