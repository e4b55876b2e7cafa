#include "allocation_counter.h"

#include <cstdlib>

#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* block, std::size_t bytes);
void* __libc_memalign(std::size_t alignment, std::size_t bytes);
void __libc_free(void* block);
}

namespace {

constexpr int kMaxRecorded = 64;

// Plain data only: the counter must work before and after every
// constructor and destructor of the program.
thread_local bool counting = false;
thread_local int calls = 0;
thread_local std::size_t recorded[kMaxRecorded];
// Blocks freed while counting that were allocated before make this dip
// below 0.
thread_local long long held = 0;
thread_local long long peak = 0;

void count(std::size_t bytes) {
    if (!counting) return;
    if (calls < kMaxRecorded) recorded[calls] = bytes;
    ++calls;
}

void* hold(void* block) {
    if (counting && block != nullptr) {
        held += static_cast<long long>(malloc_usable_size(block));
        if (held > peak) peak = held;
    }
    return block;
}

void release(void* block) {
    if (counting && block != nullptr) held -= static_cast<long long>(malloc_usable_size(block));
}

}  // namespace

extern "C" {

void* malloc(std::size_t bytes) {
    count(bytes);
    return hold(__libc_malloc(bytes));
}

void* calloc(std::size_t count_, std::size_t bytes) {
    count(count_ * bytes);
    return hold(__libc_calloc(count_, bytes));
}

void* realloc(void* block, std::size_t bytes) {
    count(bytes);
    const std::size_t before = block != nullptr ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, bytes);
    if (moved != nullptr && counting) held -= static_cast<long long>(before);
    return hold(moved);
}

void* memalign(std::size_t alignment, std::size_t bytes) {
    count(bytes);
    return hold(__libc_memalign(alignment, bytes));
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) { return memalign(alignment, bytes); }

int posix_memalign(void** block, std::size_t alignment, std::size_t bytes) {
    *block = memalign(alignment, bytes);
    return *block != nullptr ? 0 : 12;  // ENOMEM
}

void free(void* block) {
    release(block);
    __libc_free(block);
}

}  // extern "C"

void startCountingAllocations() {
    calls = 0;
    held = 0;
    peak = 0;
    counting = true;
}

AllocationCount stopCountingAllocations() {
    counting = false;
    AllocationCount result;
    result.calls = calls;
    result.peakBytes = static_cast<std::size_t>(peak);
    for (int i = 0; i < calls && i < kMaxRecorded; ++i) result.sizes.push_back(recorded[i]);
    return result;
}
