// What a thread keeps between labels, so that the next label it writes
// takes no new memory from the C heap: the deflate compressor and the room
// for the rows and for the compressed stream. A host writing label after
// label on one thread would otherwise have a compressor made and its room
// mapped, faulted in and given back to the system for every label.
//
// Bounded: one compressor per level asked for (the writers ask for one) and
// at most kKeptRoomBytes of room; room a larger label needed is released
// once the label is written. Freed when the thread ends, or earlier when the
// host calls kvra2_release_thread_memory().
#ifndef KVRA2_THREAD_MEMORY_H
#define KVRA2_THREAD_MEMORY_H

#include <cstddef>

struct libdeflate_compressor;

namespace kvra2 {

inline constexpr std::size_t kKeptRoomBytes = std::size_t{4} << 20;

enum class KeptRoom { Rows, Stream };

class ThreadMemory {
public:
    // This thread's, made on first use; null when there is no memory for it.
    static ThreadMemory* mine() noexcept;
    // Frees what this thread keeps (nothing when it keeps nothing).
    static void release() noexcept;

    // A compressor at level (1 to 12); null when there is no memory.
    libdeflate_compressor* compressor(int level) noexcept;
    // At least bytes of room, its content undefined, valid until the same
    // room is asked for again on this thread; null when there is no memory.
    unsigned char* room(KeptRoom which, std::size_t bytes) noexcept;
    // Releases room beyond the bound: call once a label is written.
    void trim() noexcept;
    // The room kept now, in bytes.
    std::size_t roomBytes() const noexcept { return rooms_[0].size + rooms_[1].size; }

    ThreadMemory() = default;
    ThreadMemory(const ThreadMemory&) = delete;
    ThreadMemory& operator=(const ThreadMemory&) = delete;
    ~ThreadMemory();

private:
    static constexpr int kLevels = 13;
    struct Room {
        unsigned char* bytes = nullptr;
        std::size_t size = 0;
    };
    libdeflate_compressor* compressors_[kLevels] = {};
    Room rooms_[2];
};

}  // namespace kvra2

#endif
