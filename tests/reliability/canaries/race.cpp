// Two threads write one int without a lock: ThreadSanitizer must fail the run.
// TSan sees a race only between accesses that no synchronisation orders and
// whose first is still in its history. Left to the scheduler, the second
// write sometimes missed the first; here the threads take turns through a
// relaxed flag, which orders nothing for TSan: the main thread writes after
// the other thread has, while that thread is still alive, on every run.
#include <atomic>
#include <thread>

int shared;
std::atomic<int> turn{0};

void waitForTurn(int value) {
    while (turn.load(std::memory_order_relaxed) < value) std::this_thread::yield();
}

int main() {
    std::thread other([] {
        shared = 1;
        turn.store(1, std::memory_order_relaxed);
        waitForTurn(2);  // stays alive until the main thread has written
    });
    waitForTurn(1);
    shared = 2;
    turn.store(2, std::memory_order_relaxed);
    other.join();
    return 0;
}
