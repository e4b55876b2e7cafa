#include "heap_in_use.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVRA2_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KVRA2_ADDRESS_SANITIZER 1
#endif

#if defined(KVRA2_ADDRESS_SANITIZER)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ ships the runtime but not this header of its interface.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

std::size_t heapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
#include <malloc.h>

// Chunks in use in the arenas plus blocks mapped on their own (large
// bitmaps, until glibc raises its mapping threshold).
std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
