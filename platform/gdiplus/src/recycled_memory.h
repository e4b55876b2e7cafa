// Memory for the platform's objects: the wrappers a host makes with new
// (GdipAlloc) and the native objects behind them. A drawing makes and
// releases the same few objects every time, so released blocks are kept
// (a few of each size) and handed out again instead of going back to the
// C heap.
#ifndef KVRA2_PLATFORM_RECYCLED_MEMORY_H
#define KVRA2_PLATFORM_RECYCLED_MEMORY_H

#include <cstddef>
#include <new>

namespace standin {

// Null when there is no memory; alignment as malloc's.
void* allocateRecycled(std::size_t bytes) noexcept;
void releaseRecycled(void* block) noexcept;

// Base of the native objects: new (std::nothrow) and delete go through
// the recycled memory.
struct Recycled {
    static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocateRecycled(bytes); }
    static void operator delete(void* block) noexcept { releaseRecycled(block); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept { releaseRecycled(block); }
};

}  // namespace standin

#endif
