// What became of each line of a batch, handed from the workers that make
// the labels to the one thread that reports them, in line order.
#ifndef KVRA2_TOOL_LINE_OUTCOMES_H
#define KVRA2_TOOL_LINE_OUTCOMES_H

#include "job/diagnostics.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct LineOutcome {
    bool written = false;
    Diagnostics diagnostics;
    bool outOfMemory = false;    // not even the diagnostics could be kept
    std::string storageFailure;  // the one line that stops the batch, if any
};

class LineOutcomes {
public:
    explicit LineOutcomes(std::size_t lines) : outcomes_(lines), done_(lines, false) {}

    // The next line for a worker to make, or false when there is none or
    // the batch stops.
    bool claim(std::size_t& line);
    void finish(std::size_t line, LineOutcome outcome);
    // Waits for line's outcome and takes it.
    LineOutcome take(std::size_t line);
    // No more lines are handed out.
    void stop();

private:
    std::mutex lock_;
    std::condition_variable finished_;
    std::vector<LineOutcome> outcomes_;
    std::vector<bool> done_;
    std::size_t next_ = 0;
    bool stopped_ = false;
};

#endif
