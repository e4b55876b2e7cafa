#include "writers/thread_memory.h"

#include <libdeflate.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

namespace kvra2 {

namespace {

// Reached through a plain pointer so that the thread_local itself is
// trivial: glibc registers the destructor of a non-trivial thread_local
// with an allocation whose failure aborts the process. The key's
// destructor frees a thread's memory when the thread ends; the thread that
// ends the process frees its own at exit.
thread_local ThreadMemory* threadMemory = nullptr;

void releaseAtThreadEnd(void* memory) noexcept {
    delete static_cast<ThreadMemory*>(memory);
    threadMemory = nullptr;
}

struct ProcessKey {
    pthread_key_t key{};
    bool made = false;
};

const ProcessKey& processKey() noexcept {
    static const ProcessKey key = [] {
        ProcessKey made;
        made.made = pthread_key_create(&made.key, releaseAtThreadEnd) == 0;
        return made;
    }();
    return key;
}

struct ReleaseAtExit {
    ~ReleaseAtExit() { ThreadMemory::release(); }
};

}  // namespace

ThreadMemory* ThreadMemory::mine() noexcept {
    if (threadMemory != nullptr) return threadMemory;
    const ProcessKey& key = processKey();
    if (!key.made) return nullptr;
    auto* made = new (std::nothrow) ThreadMemory;
    if (made == nullptr) return nullptr;
    if (pthread_setspecific(key.key, made) != 0) {
        delete made;
        return nullptr;
    }
    threadMemory = made;
    static ReleaseAtExit releaseAtExit;  // registered once; a failed registration only leaks at exit
    return made;
}

void ThreadMemory::release() noexcept {
    if (threadMemory == nullptr) return;
    pthread_setspecific(processKey().key, nullptr);
    delete threadMemory;
    threadMemory = nullptr;
}

ThreadMemory::~ThreadMemory() {
    for (libdeflate_compressor* compressor : compressors_) libdeflate_free_compressor(compressor);
    for (Room& room : rooms_) std::free(room.bytes);
}

libdeflate_compressor* ThreadMemory::compressor(int level) noexcept {
    if (level < 0 || level >= kLevels) return nullptr;
    if (compressors_[level] == nullptr) compressors_[level] = libdeflate_alloc_compressor(level);
    return compressors_[level];
}

unsigned char* ThreadMemory::room(KeptRoom which, std::size_t bytes) noexcept {
    Room& room = rooms_[static_cast<int>(which)];
    if (room.size >= bytes && room.bytes != nullptr) return room.bytes;
    // Not realloc: the old content is not wanted, and need not be copied.
    std::free(room.bytes);
    room = Room{static_cast<unsigned char*>(std::malloc(bytes == 0 ? 1 : bytes)), bytes};
    if (room.bytes == nullptr) room.size = 0;
    return room.bytes;
}

void ThreadMemory::trim() noexcept {
    std::size_t kept = 0;
    for (Room& room : rooms_) {
        if (kept + room.size > kKeptRoomBytes) {
            std::free(room.bytes);
            room = Room{};
        }
        kept += room.size;
    }
}

}  // namespace kvra2
