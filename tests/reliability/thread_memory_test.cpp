// What a thread keeps between labels (the PNG writer's compressor and
// room): the same file with it or without, freed at the thread's end and
// by kvra2_release_thread_memory(), and its room bounded.
#include "writers/thread_memory.h"
#include "heap_in_use.h"

#include <gtest/gtest.h>
#include <kvra2/api.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// Less than the compressor alone holds.
constexpr std::size_t kAtLeastKept = 100 * 1024;

std::string pngOfLabel() {
    kvra2_request* request = nullptr;
    kvra2_symbol* symbol = nullptr;
    std::string png;
    if (kvra2_request_create(&request) == KVRA2_OK && kvra2_request_set_data(request, "SN00001234", 10) == KVRA2_OK &&
        kvra2_symbol_create(request, &symbol, nullptr) == KVRA2_OK) {
        unsigned char* bytes = nullptr;
        size_t length = 0;
        if (kvra2_write_memory(symbol, KVRA2_FORMAT_PNG, &bytes, &length, nullptr) == KVRA2_OK) {
            png.assign(reinterpret_cast<const char*>(bytes), length);
        }
        kvra2_free(bytes);
    }
    kvra2_symbol_destroy(symbol);
    kvra2_request_destroy(request);
    return png;
}

TEST(ThreadMemory, TheSameFileWithKeptMemoryAndWithoutOnAnyThread) {
    const std::string first = pngOfLabel();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(pngOfLabel(), first);  // with what the first label left
    kvra2_release_thread_memory();
    EXPECT_EQ(pngOfLabel(), first);
    std::string onWorker;
    std::thread([&onWorker] { onWorker = pngOfLabel(); }).join();
    EXPECT_EQ(onWorker, first);
}

TEST(ThreadMemory, ReleasedOnRequestAndMadeAgain) {
    ASSERT_FALSE(pngOfLabel().empty());
    const std::size_t kept = heapInUse();
    kvra2_release_thread_memory();
    const std::size_t released = heapInUse();
    EXPECT_GE(kept, released + kAtLeastKept) << "released " << kept - released << " bytes";
    kvra2_release_thread_memory();  // nothing kept: nothing to do
    ASSERT_FALSE(pngOfLabel().empty());
    EXPECT_GE(heapInUse(), released + kAtLeastKept);
    kvra2_release_thread_memory();
}

TEST(ThreadMemory, FreedWhenTheThreadEnds) {
    ASSERT_FALSE(pngOfLabel().empty());  // the process's fonts and caches in place
    kvra2_release_thread_memory();
    std::size_t onWorker = 0;
    std::thread([&onWorker] {
        ASSERT_FALSE(pngOfLabel().empty());
        onWorker = heapInUse();
    }).join();
    const std::size_t afterJoin = heapInUse();
    EXPECT_GE(onWorker, afterJoin + kAtLeastKept) << "freed " << onWorker - afterJoin << " bytes";
}

TEST(ThreadMemory, RoomBeyondTheBoundIsReleasedOnceALabelIsWritten) {
    kvra2::ThreadMemory* memory = kvra2::ThreadMemory::mine();
    ASSERT_NE(memory, nullptr);
    const std::size_t large = kvra2::kKeptRoomBytes * 3 / 4;
    ASSERT_NE(memory->room(kvra2::KeptRoom::Rows, large), nullptr);
    ASSERT_NE(memory->room(kvra2::KeptRoom::Stream, large), nullptr);
    EXPECT_EQ(memory->roomBytes(), 2 * large);
    memory->trim();
    EXPECT_LE(memory->roomBytes(), kvra2::kKeptRoomBytes);
    EXPECT_EQ(memory->roomBytes(), large);  // the first room stays
    kvra2::ThreadMemory::release();
}

}  // namespace
