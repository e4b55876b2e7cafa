// The recycled memory, and the platform allocator (GdipAlloc, GdipFree)
// that hands it to the wrapper objects.
#include "recycled_memory.h"

#include "gdiplus_flat.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

// Under AddressSanitizer a shelved block is poisoned until it is taken
// again, so that a use after release is caught as one after free would be;
// a block taken for fewer bytes than it holds keeps its tail poisoned.
#if defined(__SANITIZE_ADDRESS__)
#define KVRA2_POISON_SHELVED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVRA2_POISON_SHELVED 1
#endif
#endif
#if defined(KVRA2_POISON_SHELVED)
#include <sanitizer/asan_interface.h>
#define KVRA2_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define KVRA2_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define KVRA2_POISON(block, bytes) static_cast<void>(0)
#define KVRA2_UNPOISON(block, bytes) static_cast<void>(0)
#endif

namespace standin {
namespace {

// Blocks are plain malloc blocks (so that tools see ordinary heap memory),
// shelved by the size the C heap says they hold; a request takes a block
// that holds it with little to spare. Threads draw at once, so the shelves
// come in stores, each thread at its own (round the stores when there are
// more threads): a thread that takes and releases blocks waits for no other.
constexpr int kStores = 16;
constexpr int kSizes = 16;  // distinct sizes kept
constexpr int kMaxBlocksPerSize = 8;
constexpr std::size_t kKeptBytesPerSize = std::size_t{128} * 1024;
constexpr std::size_t kSlackBytes = 64;

struct Shelf {
    std::size_t bytes = 0;  // 0: unused
    int count = 0;
    void* blocks[kMaxBlocksPerSize] = {};
};

struct Store {
    std::mutex mutex;
    Shelf shelves[kSizes];
    bool closed = false;

    // The blocks still kept go back to the C heap at exit; anything
    // released later goes straight there.
    ~Store() {
        std::lock_guard<std::mutex> lock(mutex);
        for (Shelf& shelf : shelves) {
            for (int i = 0; i < shelf.count; ++i) {
                KVRA2_UNPOISON(shelf.blocks[i], shelf.bytes);
                std::free(shelf.blocks[i]);
            }
            shelf.count = 0;
        }
        closed = true;
    }
};

Store stores[kStores];

// Plain and trivially destroyed: a release after the stores are gone at
// exit still finds its number.
thread_local int storeOfThread = -1;
std::atomic<int> storesGiven{0};

Store& storeOfThisThread() noexcept {
    if (storeOfThread < 0) storeOfThread = storesGiven.fetch_add(1, std::memory_order_relaxed) % kStores;
    return stores[storeOfThread];
}

int blocksKeptFor(std::size_t bytes) {
    std::size_t fit = kKeptBytesPerSize / bytes;
    if (fit < 1) return 1;
    return fit > kMaxBlocksPerSize ? kMaxBlocksPerSize : static_cast<int>(fit);
}

// The shelf of blocks of exactly that usable size, made when missing.
Shelf* shelfOf(Store& store, std::size_t usableBytes) {
    Shelf* unused = nullptr;
    for (Shelf& shelf : store.shelves) {
        if (shelf.bytes == usableBytes) return &shelf;
        if (shelf.bytes == 0 && unused == nullptr) unused = &shelf;
    }
    if (unused != nullptr) unused->bytes = usableBytes;
    return unused;
}

// A kept block that holds the request with little to spare, or null.
void* takeBlock(Store& store, std::size_t bytes) {
    Shelf* best = nullptr;
    for (Shelf& shelf : store.shelves) {
        if (shelf.count == 0 || shelf.bytes < bytes || shelf.bytes - bytes > kSlackBytes) continue;
        if (best == nullptr || shelf.bytes < best->bytes) best = &shelf;
    }
    if (best == nullptr) return nullptr;
    void* block = best->blocks[--best->count];
    KVRA2_UNPOISON(block, bytes);
    return block;
}

}  // namespace

void* allocateRecycled(std::size_t bytes) noexcept {
    if (bytes == 0) bytes = 1;
    {
        Store& store = storeOfThisThread();
        std::lock_guard<std::mutex> lock(store.mutex);
        void* kept = store.closed ? nullptr : takeBlock(store, bytes);
        if (kept != nullptr) return kept;
    }
    return std::malloc(bytes);
}

void releaseRecycled(void* block) noexcept {
    if (block == nullptr) return;
    const std::size_t usable = malloc_usable_size(block);
    {
        Store& store = storeOfThisThread();
        std::lock_guard<std::mutex> lock(store.mutex);
        Shelf* shelf = store.closed ? nullptr : shelfOf(store, usable);
        if (shelf != nullptr && shelf->count < blocksKeptFor(shelf->bytes)) {
            KVRA2_POISON(block, usable);
            shelf->blocks[shelf->count++] = block;
            return;
        }
    }
    std::free(block);
}

}  // namespace standin

// The wrapper objects a host makes with new take the same memory as the
// native objects behind them.
namespace Gdiplus {
namespace DllExports {

extern "C" void* GdipAlloc(std::size_t size) { return standin::allocateRecycled(size); }

extern "C" void GdipFree(void* ptr) { standin::releaseRecycled(ptr); }

}  // namespace DllExports
}  // namespace Gdiplus
