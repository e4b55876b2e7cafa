// Refusing a hostile image file costs next to nothing: each reader checks
// the size a file declares before it allocates anything for the pixels, and
// a file that is no regular file is never read.
#include "allocation_counter.h"
#include "hostile_files.h"
#include "image_writers.h"
#include "synthetic_labels.h"

#include "verify/reflectance_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Well under what the smallest of these files declares (a quarter of a
// gigabyte), and enough for the labels cut short, which are read until
// their data ends.
constexpr std::size_t kMostBytesForARefusal = std::size_t{16} << 20;

TEST(ImageRefusalAllocations, HostileFilesAreRefusedBeforeTheirPixelsAreAllocated) {
    for (const HostileFile& image : hostileFiles()) {
        kvra2::ReflectanceImage read;
        std::string error;
        startCountingAllocations();
        const bool loaded = kvra2::decodeReflectanceImage(image.bytes, read, error);
        const AllocationCount count = stopCountingAllocations();
        EXPECT_FALSE(loaded) << image.name;
        EXPECT_NE(error.find(image.refusal), std::string::npos) << image.name << ": " << error;
        EXPECT_LT(count.peakBytes, kMostBytesForARefusal) << image.name;
    }
}

// A PNG is read a row at a time: its 8-bit pixels are never held beside
// the reflectances, which for a large image doubles what a reader needs.
TEST(ImageRefusalAllocations, APngIsReadIntoItsReflectancesARowAtATime) {
    Reflectances white;
    white.width = 4000;
    white.height = 1000;
    white.values.assign(static_cast<std::size_t>(white.width) * white.height, 1);
    const std::vector<unsigned char> bytes = pngBytes(white);
    kvra2::ReflectanceImage read;
    std::string error;
    startCountingAllocations();
    ASSERT_TRUE(kvra2::decodeReflectanceImage(bytes, read, error)) << error;
    const AllocationCount count = stopCountingAllocations();
    const std::size_t reflectances = white.values.size() * sizeof(float);
    EXPECT_LT(count.peakBytes, reflectances + (std::size_t{1} << 20));
}

TEST(ImageRefusalAllocations, ADeviceIsRefusedUnread) {
    kvra2::ReflectanceImage read;
    std::string error;
    startCountingAllocations();
    EXPECT_FALSE(kvra2::loadReflectanceImage("/dev/zero", read, error));
    const AllocationCount count = stopCountingAllocations();
    EXPECT_EQ(error, "cannot read /dev/zero: it is a device");
    EXPECT_LT(count.peakBytes, std::size_t{4096});
}

}  // namespace
