// The lines of a batch, handed to the workers that make the labels as they
// take them, and what became of each, handed back to the one thread that
// reports them in line order. A worker takes no line more than a window
// ahead of the report, so that memory grows with the workers, not with the
// lines.
#ifndef KVRA2_TOOL_LINE_OUTCOMES_H
#define KVRA2_TOOL_LINE_OUTCOMES_H

#include "batch/batch_lines.h"
#include "job/diagnostics.h"
#include "job/library_handles.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

struct LineOutcome {
    bool written = false;
    Diagnostics diagnostics;
    bool outOfMemory = false;    // not even the diagnostics could be kept
    std::string storageFailure;  // the one line that stops the batch, if any
    SymbolHandle symbol;         // --sheet: the label, for the one PDF of sheets
};

class LineOutcomes {
public:
    LineOutcomes(BatchLines& lines, std::size_t window) : lines_(lines), window_(window) {}

    // The next line for a worker to make, its index and text, or false when
    // there is none or the batch stops.
    bool claim(std::size_t& index, std::string& text);
    void finish(std::size_t index, LineOutcome outcome);
    // Waits for line index's outcome and takes it; false when the lines
    // ended before it.
    bool take(std::size_t index, LineOutcome& outcome);
    // No more lines are handed out.
    void stop();

private:
    BatchLines& lines_;
    const std::size_t window_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::optional<LineOutcome>> pending_;  // from line taken_ on, up to next_
    std::size_t taken_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;  // no line after next_
    bool stopped_ = false;
};

#endif
