// Counts calls into the C heap (malloc and friends, and so every operator
// new) made anywhere in the process, by this thread, while counting is on.
#ifndef KVRA2_TEST_ALLOCATION_COUNTER_H
#define KVRA2_TEST_ALLOCATION_COUNTER_H

#include <cstddef>
#include <vector>

struct AllocationCount {
    int calls = 0;
    std::vector<std::size_t> sizes;  // of each call, in order (up to a limit)
    std::size_t peakBytes = 0;       // the most held at once of what was allocated while counting
};

void startCountingAllocations();
AllocationCount stopCountingAllocations();

#endif
