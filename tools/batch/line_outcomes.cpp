#include "batch/line_outcomes.h"

LineOutcomes::LineOutcomes(BatchLines& lines, std::size_t window)
    : lines_(lines), window_(window), slots_(new Slot[window]) {}

// A sleeper counts itself before it looks again under the lock, and a
// waker looks at the count after its change: one of them sees the other's
// (both sequentially consistent), so no wake-up is lost.
template <typename Ready>
void LineOutcomes::sleepUntil(Ready ready) {
    if (ready()) return;
    sleepers_.fetch_add(1);
    {
        std::unique_lock<std::mutex> hold(sleeping_);
        wake_.wait(hold, ready);
    }
    sleepers_.fetch_sub(1);
}

void LineOutcomes::wakeSleepers() {
    if (sleepers_.load() == 0) return;
    { std::lock_guard<std::mutex> hold(sleeping_); }
    wake_.notify_all();
}

bool LineOutcomes::claim(std::size_t& index, std::string& text) {
    std::lock_guard<std::mutex> hold(reading_);
    if (ended_.load() || stopped_.load()) return false;
    sleepUntil([&] { return stopped_.load() || next_ - taken_.load() < window_; });
    if (stopped_.load()) return false;
    if (!lines_.next(text)) {
        ended_.store(true);
        wakeSleepers();
        return false;
    }
    index = next_++;
    claimed_.store(next_);
    return true;
}

void LineOutcomes::finish(std::size_t index, LineOutcome outcome) {
    Slot& slot = slots_[index % window_];
    slot.outcome = std::move(outcome);
    slot.filled.store(true);
    wakeSleepers();
}

bool LineOutcomes::take(std::size_t index, LineOutcome& outcome) {
    Slot& slot = slots_[index % window_];
    // ended_ is set after the last claim, so a line below claimed_ seen
    // after it will still come.
    auto ready = [&] {
        return slot.filled.load() || ((ended_.load() || stopped_.load()) && index >= claimed_.load());
    };
    sleepUntil(ready);
    if (!slot.filled.load()) return false;
    outcome = std::move(slot.outcome);
    slot.outcome = LineOutcome();
    slot.filled.store(false);
    taken_.store(index + 1);  // room in the window
    wakeSleepers();
    return true;
}

void LineOutcomes::stop() {
    stopped_.store(true);
    { std::lock_guard<std::mutex> hold(sleeping_); }
    wake_.notify_all();
}
