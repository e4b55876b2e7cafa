// Each benchmark is reported beside its limit, measured in the same run
// right after it: a malloc and a memset of as many bytes as the operation
// must produce (the module buffer, the bitmap's pixels), and a free.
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

#endif
