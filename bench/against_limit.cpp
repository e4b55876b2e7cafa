#include "against_limit.h"

#include <cstdlib>
#include <cstring>

namespace {

double nanosecondsPerIteration(BenchClock::duration elapsed, benchmark::IterationCount iterations) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(iterations);
}

}  // namespace

BenchClock::duration limitTime(std::size_t bytes, benchmark::IterationCount iterations) {
    BenchClock::time_point start = BenchClock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i) {
        void* memory = std::malloc(bytes);
        std::memset(memory, 0, bytes);
        benchmark::DoNotOptimize(memory);
        benchmark::ClobberMemory();
        std::free(memory);
    }
    return BenchClock::now() - start;
}

void reportAgainstLimit(benchmark::State& state, BenchClock::duration measured, std::size_t limitBytes,
                        double goalRatio) {
    if (state.iterations() == 0) return;
    reportAgainstTimedLimit(state, measured, limitTime(limitBytes, state.iterations()), goalRatio);
}

void reportAgainstTimedLimit(benchmark::State& state, BenchClock::duration measured, BenchClock::duration limitTime,
                             double goalRatio) {
    benchmark::IterationCount iterations = state.iterations();
    if (iterations == 0) return;
    double limit = nanosecondsPerIteration(limitTime, iterations);
    double ours = nanosecondsPerIteration(measured, iterations);
    state.counters["limit_ns"] = limit;
    state.counters["x_limit"] = ours / limit;
    if (goalRatio > 0) state.counters["goal_x"] = goalRatio;
}
