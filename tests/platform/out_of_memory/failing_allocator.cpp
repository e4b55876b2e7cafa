#include "failing_allocator.h"

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* block, std::size_t bytes);
void* __libc_memalign(std::size_t alignment, std::size_t bytes);
}

namespace {

// Plain globals: read before any constructor runs and from every thread.
volatile bool armed = false;
volatile bool failPersistently = false;
volatile long failAt = 0;
long counted = 0;
int exemptDepth = 0;

bool failsNow() {
    if (!armed || __atomic_load_n(&exemptDepth, __ATOMIC_RELAXED) > 0) return false;
    const long n = __atomic_add_fetch(&counted, 1, __ATOMIC_RELAXED);
    return failAt > 0 && (n == failAt || (failPersistently && n > failAt));
}

}  // namespace

void armAllocationFailure(long nth, bool persistent) {
    __atomic_store_n(&counted, 0, __ATOMIC_RELAXED);
    failAt = nth;
    failPersistently = persistent;
    armed = true;
}

void disarmAllocationFailure() { armed = false; }

long allocationsSinceArmed() { return __atomic_load_n(&counted, __ATOMIC_RELAXED); }

void beginExemptAllocations() { __atomic_add_fetch(&exemptDepth, 1, __ATOMIC_RELAXED); }
void endExemptAllocations() { __atomic_sub_fetch(&exemptDepth, 1, __ATOMIC_RELAXED); }

// The program exports these (ENABLE_EXPORTS): every library's calls bind
// here before they would bind to glibc.
extern "C" {

void* malloc(std::size_t bytes) {
    if (failsNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(bytes);
}

void* calloc(std::size_t count, std::size_t bytes) {
    if (failsNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, bytes);
}

void* realloc(void* block, std::size_t bytes) {
    if (bytes != 0 && failsNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, bytes);
}

void* memalign(std::size_t alignment, std::size_t bytes) {
    if (failsNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, bytes);
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) { return memalign(alignment, bytes); }

int posix_memalign(void** block, std::size_t alignment, std::size_t bytes) {
    void* made = memalign(alignment, bytes);
    if (made == nullptr) return ENOMEM;
    *block = made;
    return 0;
}

}  // extern "C"
