// Any bytes through the PNG reader alone (see fuzz_image_reading.h); a
// 1-bit image makes at most 8 pixels of each of deflate's 1032 bytes a byte.
#include "fuzz_image_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvra2::ReflectanceImage image;
    checkImageReading(kvra2::loadPngImage, data, size, 8 * 1032, image);
    return 0;
}
