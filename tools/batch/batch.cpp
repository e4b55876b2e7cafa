#include "batch/batch.h"

#include "batch/batch_lines.h"
#include "batch/line_outcomes.h"
#include "batch/progress_bar.h"
#include "job/label_job.h"
#include "job/typed_data.h"
#include "output/ending_signals.h"
#include "output/output_path.h"
#include "output/symbol_output.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// sheet: one slot a line, for labels that all go into one PDF sheet
// (--sheet) instead of a file each; null otherwise.
LineOutcome makeLabel(const ToolOptions& options, const kvra2_request& request, const std::string& line,
                      std::size_t index, std::vector<SymbolHandle>* sheet) {
    LineOutcome outcome;
    try {
        std::string output = numberedOutputPath(options.output, static_cast<long>(index + 1));
        std::optional<std::string> data = encodableData(options, line, DataSource::Line, outcome.diagnostics);
        int storageFailure = 0;
        if (sheet != nullptr) {
            if (data) (*sheet)[index] = makeSymbol(request, *data, outcome.diagnostics, SizeWarnings::Skip);
            outcome.written = data && (*sheet)[index] != nullptr;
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

void work(const ToolOptions& options, const kvra2_request& request, const std::vector<std::string>& lines,
          LineOutcomes& outcomes, std::vector<SymbolHandle>* sheet) {
    std::size_t line = 0;
    while (outcomes.claim(line)) {
        LineOutcome outcome = makeLabel(options, request, lines[line], line, sheet);
        // A full disk fails every later line alike: no more are started.
        if (!outcome.storageFailure.empty()) outcomes.stop();
        outcomes.finish(line, std::move(outcome));
    }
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

unsigned workersFor(const ToolOptions& options, std::size_t lines) {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    unsigned wanted = options.jobs != 0 ? options.jobs : cores;
    return static_cast<unsigned>(std::min<std::size_t>(wanted, std::max<std::size_t>(lines, 1)));
}

}  // namespace

int runBatch(const ToolOptions& options, const kvra2_request& request) {
    std::string error;
    std::optional<std::vector<std::string>> lines = readBatchLines(*options.batchFile, error);
    if (!lines) {
        std::fprintf(stderr, "kvra2: %s\n", error.c_str());
        return 1;
    }
    // Before any worker starts, so that every one of them leaves the
    // signals to the watcher.
    watchEndingSignals();
    LineOutcomes outcomes(lines->size());
    // Each worker fills the slots of its own lines only.
    std::vector<SymbolHandle> sheetSymbols;
    const bool onSheet = options.sheet != KVRA2_PAGE_SYMBOL;
    if (onSheet) sheetSymbols.resize(lines->size());
    std::vector<SymbolHandle>* sheet = onSheet ? &sheetSymbols : nullptr;
    unsigned workerCount = workersFor(options, lines->size());
    std::vector<std::thread> workers;
    // One worker is this thread itself, which makes each line and then
    // reports it, as a batch always did.
    // Fewer threads than asked for, or none, when the system has no more.
    for (unsigned i = 0; workerCount > 1 && i < workerCount; ++i) {
        try {
            workers.emplace_back(work, std::cref(options), std::cref(request), std::cref(*lines), std::ref(outcomes),
                                 sheet);
        } catch (const std::system_error&) {
            break;
        }
    }

    ProgressBar bar = startProgressBar(lines->size());
    std::size_t failed = 0;
    bool stopped = false;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        LineOutcome outcome;
        if (workers.empty()) {
            outcome = makeLabel(options, request, (*lines)[i], i, sheet);
        } else {
            outcome = outcomes.take(i);
        }
        if (!outcome.storageFailure.empty()) {
            clearProgressBar(bar);
            std::fprintf(stderr, "kvra2: %s\n", outcome.storageFailure.c_str());
            stopped = true;
            break;
        }
        if (!outcome.written) ++failed;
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
    if (onSheet) return writeSheet(options, sheetSymbols, lines->size(), failed);
    std::fprintf(stderr, "kvra2: %zu of %zu labels written, %zu failed\n", lines->size() - failed, lines->size(),
                 failed);
    return failed == 0 ? 0 : 1;
}
