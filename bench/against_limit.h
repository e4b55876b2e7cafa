// Each benchmark is reported beside its limit, measured in the same run:
// a malloc and a memset of as many bytes as the operation must produce
// (the module buffer, the bitmap's pixels), and a free.
#ifndef KVRA2_BENCH_AGAINST_LIMIT_H
#define KVRA2_BENCH_AGAINST_LIMIT_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

using BenchClock = std::chrono::steady_clock;

// Adds the counters limit_ns (the limit's time per iteration), x_limit
// (the operation's time over the limit's) and, when a goal is given,
// goal_x (the ratio the operation must stay within).
void reportAgainstLimit(benchmark::State& state, BenchClock::duration measured, std::size_t limitBytes,
                        double goalRatio = 0);

// The same counters against a limit the caller timed itself over as many
// iterations (another library's call, for instance).
void reportAgainstTimedLimit(benchmark::State& state, BenchClock::duration measured, BenchClock::duration limit,
                             double goalRatio = 0);

// The limit's time over that many iterations.
BenchClock::duration limitTime(std::size_t limitBytes, benchmark::IterationCount iterations);

// Runs operation once per iteration and the limit in blocks between them,
// so that both meet the machine as it is at the time: on a shared machine
// the load moves between one long run and the next. Reports the counters
// above; the benchmark's own time is the operation's (UseManualTime).
template <typename Operation>
void runAgainstLimit(benchmark::State& state, std::size_t limitBytes, double goalRatio, Operation operation) {
    constexpr benchmark::IterationCount kBlock = 32;
    BenchClock::duration ours{};
    BenchClock::duration limit{};
    benchmark::IterationCount inBlock = 0;
    for (auto _ : state) {
        const BenchClock::time_point start = BenchClock::now();
        operation();
        const BenchClock::duration elapsed = BenchClock::now() - start;
        ours += elapsed;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (++inBlock == kBlock) {
            limit += limitTime(limitBytes, inBlock);
            inBlock = 0;
        }
    }
    if (inBlock > 0) limit += limitTime(limitBytes, inBlock);
    reportAgainstTimedLimit(state, ours, limit, goalRatio);
}

#endif
