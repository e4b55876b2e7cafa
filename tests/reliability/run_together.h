// Threads that start their work together, so that their calls really
// overlap instead of running one after the other as each thread starts.
#ifndef KVRA2_TEST_RUN_TOGETHER_H
#define KVRA2_TEST_RUN_TOGETHER_H

#include <atomic>
#include <thread>
#include <vector>

// Runs work(t) for t = 0 .. count - 1, each on a thread of its own, and
// returns when all are done.
template <typename Work>
void runTogether(int count, Work work) {
    std::atomic<int> waiting{count};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&waiting, &work, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) std::this_thread::yield();
            work(t);
        });
    }
    for (std::thread& thread : threads) thread.join();
}

#endif
