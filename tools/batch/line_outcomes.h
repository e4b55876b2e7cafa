// The lines of a batch, handed to the workers that make the labels as they
// take them, and what became of each, handed back to the one thread that
// reports them in line order. A worker takes no line more than a window
// ahead of the report, so that memory grows with the workers, not with the
// lines. Each line in the window has a slot of its own: a worker fills it
// and the reporter empties it without a lock between them; a lock and a
// wake-up are spent only on a thread that sleeps: the reporter on the line
// it waits for, a worker on room in the window. The reporter makes lines
// too while the one it reports next is not made, so that it seldom sleeps
// and the batch needs no more threads than jobs.
#ifndef KVRA2_TOOL_LINE_OUTCOMES_H
#define KVRA2_TOOL_LINE_OUTCOMES_H

#include "batch/batch_lines.h"
#include "job/diagnostics.h"
#include "job/library_handles.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

struct LineOutcome {
    bool written = false;
    bool blank = false;  // an empty line, skipped
    Diagnostics diagnostics;
    bool outOfMemory = false;    // not even the diagnostics could be kept
    std::string storageFailure;  // the one line that stops the batch, if any
    SymbolHandle symbol;         // --sheet: the label, for the one PDF of sheets
};

class LineOutcomes {
public:
    LineOutcomes(BatchLines& lines, std::size_t window);

    // The next line for a worker to make, its index and text, or false when
    // there is none or the batch stops.
    bool claim(std::size_t& index, std::string& text);
    // As claim, for the thread that takes the outcomes, which must never
    // wait for room: false at once also when the window is full or another
    // thread is reading.
    bool claimWithoutWaiting(std::size_t& index, std::string& text);
    // Whether take would have line index's outcome without waiting (or
    // know that the lines ended before it).
    bool readyToTake(std::size_t index) const;
    void finish(std::size_t index, LineOutcome outcome);
    // Waits for line index's outcome and takes it; false when the lines
    // ended before it.
    bool take(std::size_t index, LineOutcome& outcome);
    // No more lines are handed out.
    void stop();

private:
    // On a line of its own: the worker and the reporter of one slot do not
    // slow the neighbours'.
    struct alignas(64) Slot {
        std::atomic<bool> filled{false};
        LineOutcome outcome;
    };

    bool readNext(std::size_t& index, std::string& text);  // under reading_
    template <typename Ready>
    void sleepUntil(Ready ready);
    void wake();

    BatchLines& lines_;
    const std::size_t window_;
    std::unique_ptr<Slot[]> slots_;  // line i's in slots_[i % window_]

    std::mutex reading_;                   // the lines are read, and numbered, one at a time
    std::size_t next_ = 0;                 // guarded by reading_
    std::atomic<std::size_t> claimed_{0};  // lines handed out
    std::atomic<std::size_t> taken_{0};    // outcomes reported
    std::atomic<bool> ended_{false};       // no line after claimed_
    std::atomic<bool> stopped_{false};

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::mutex sleeping_;
    std::condition_variable wake_;
    std::atomic<std::size_t> awaited_{kNone};  // the line the reporter sleeps for
    std::atomic<int> claimersAsleep_{0};       // workers waiting for room in the window
};

#endif
