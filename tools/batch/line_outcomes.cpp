#include "batch/line_outcomes.h"

bool LineOutcomes::claim(std::size_t& line) {
    std::lock_guard<std::mutex> hold(lock_);
    if (stopped_ || next_ == outcomes_.size()) return false;
    line = next_++;
    return true;
}

void LineOutcomes::finish(std::size_t line, LineOutcome outcome) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        outcomes_[line] = std::move(outcome);
        done_[line] = true;
    }
    finished_.notify_one();  // only the reporting thread waits
}

LineOutcome LineOutcomes::take(std::size_t line) {
    std::unique_lock<std::mutex> hold(lock_);
    finished_.wait(hold, [&] { return done_[line]; });
    return std::move(outcomes_[line]);
}

void LineOutcomes::stop() {
    std::lock_guard<std::mutex> hold(lock_);
    stopped_ = true;
}
