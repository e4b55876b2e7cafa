// Two threads write one int without a lock: ThreadSanitizer must fail the run.
// TSan sees a race only between accesses that no synchronisation orders and
// whose first is still in its history. Left to the scheduler, the second
// write sometimes missed the first. Here the threads take turns through a
// relaxed flag, which orders nothing for TSan: the main thread writes after
// the other thread has, while that thread waits on a lock without adding to
// its history. A few rounds, each with a thread and an int of its own, since
// g++'s runtime still let about one such race in 400 pass.
#include <atomic>
#include <mutex>
#include <thread>

constexpr int kRounds = 4;
int shared[kRounds];
std::atomic<int> roundsWritten{0};

int main() {
    for (int round = 0; round < kRounds; ++round) {
        std::mutex released;
        std::unique_lock<std::mutex> hold(released);
        std::thread other([round, &released] {
            shared[round] = 1;
            roundsWritten.store(round + 1, std::memory_order_relaxed);
            std::lock_guard<std::mutex> waitForMainThread(released);
        });
        while (roundsWritten.load(std::memory_order_relaxed) <= round) std::this_thread::yield();
        shared[round] = 2;
        hold.unlock();
        other.join();
    }
    return 0;
}
