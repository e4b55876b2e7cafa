#include "batch/line_outcomes.h"

LineOutcomes::LineOutcomes(BatchLines& lines, std::size_t window)
    : lines_(lines), window_(window), slots_(std::make_unique<Slot[]>(window)) {}

// A sleeper says so before it looks again under the lock, and a waker
// looks for sleepers after its change: one of them sees the other's (both
// sequentially consistent), so no wake-up is lost.
template <typename Ready>
void LineOutcomes::sleepUntil(Ready ready) {
    std::unique_lock<std::mutex> hold(sleeping_);
    wake_.wait(hold, ready);
}

void LineOutcomes::wake() {
    { std::lock_guard<std::mutex> hold(sleeping_); }
    wake_.notify_all();
}

bool LineOutcomes::claim(std::size_t& index, std::string& text) {
    std::lock_guard<std::mutex> hold(reading_);
    if (ended_.load() || stopped_.load()) return false;
    auto room = [&] { return stopped_.load() || next_ - taken_.load() < window_; };
    if (!room()) {
        claimersAsleep_.fetch_add(1);
        sleepUntil(room);
        claimersAsleep_.fetch_sub(1);
    }
    if (stopped_.load()) return false;
    return readNext(index, text);
}

bool LineOutcomes::claimWithoutWaiting(std::size_t& index, std::string& text) {
    // A worker may hold the lock while it sleeps for room that only the
    // caller can make.
    std::unique_lock<std::mutex> hold(reading_, std::try_to_lock);
    if (!hold.owns_lock() || ended_.load() || stopped_.load() || next_ - taken_.load() >= window_) return false;
    return readNext(index, text);
}

bool LineOutcomes::readNext(std::size_t& index, std::string& text) {
    if (!lines_.next(text)) {
        ended_.store(true);
        wake();
        return false;
    }
    index = next_++;
    claimed_.store(next_);
    return true;
}

bool LineOutcomes::readyToTake(std::size_t index) const {
    const Slot& slot = slots_[index % window_];
    return slot.filled.load() || ((ended_.load() || stopped_.load()) && index >= claimed_.load());
}

void LineOutcomes::finish(std::size_t index, LineOutcome outcome) {
    Slot& slot = slots_[index % window_];
    slot.outcome = std::move(outcome);
    slot.filled.store(true);
    if (awaited_.load() == index) wake();
}

bool LineOutcomes::take(std::size_t index, LineOutcome& outcome) {
    Slot& slot = slots_[index % window_];
    // ended_ is set after the last claim, so a line below claimed_ seen
    // after it will still come.
    auto ready = [&] { return readyToTake(index); };
    if (!ready()) {
        awaited_.store(index);
        sleepUntil(ready);
        awaited_.store(kNone);
    }
    if (!slot.filled.load()) return false;
    outcome = std::move(slot.outcome);
    slot.outcome = LineOutcome();
    slot.filled.store(false);
    taken_.store(index + 1);  // room in the window
    if (claimersAsleep_.load() != 0) wake();
    return true;
}

void LineOutcomes::stop() {
    stopped_.store(true);
    wake();
}
