#include "batch/line_outcomes.h"

bool LineOutcomes::claim(std::size_t& index, std::string& text) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return stopped_ || ended_ || next_ - taken_ < window_; });
    if (stopped_ || ended_) return false;
    // Read under the lock: the lines are numbered in the file's order.
    if (!lines_.next(text)) {
        ended_ = true;
        hold.unlock();
        changed_.notify_all();
        return false;
    }
    pending_.emplace_back();
    index = next_++;
    return true;
}

void LineOutcomes::finish(std::size_t index, LineOutcome outcome) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        pending_[index - taken_] = std::move(outcome);
    }
    changed_.notify_all();
}

bool LineOutcomes::take(std::size_t index, LineOutcome& outcome) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return index < next_ ? pending_[index - taken_].has_value() : ended_ || stopped_; });
    if (index >= next_) return false;
    outcome = std::move(*pending_.front());
    pending_.pop_front();
    ++taken_;
    hold.unlock();
    changed_.notify_all();  // room in the window
    return true;
}

void LineOutcomes::stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
    }
    changed_.notify_all();
}
