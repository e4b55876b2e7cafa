// Bytes the process holds from the heap right now: the allocator's own
// count under AddressSanitizer, glibc's otherwise.
#ifndef KVRA2_TEST_HEAP_IN_USE_H
#define KVRA2_TEST_HEAP_IN_USE_H

#include <cstddef>

std::size_t heapInUse();

#endif
