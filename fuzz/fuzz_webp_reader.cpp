// Any bytes through the WebP reader alone (see fuzz_image_reading.h): a
// lossless image is refused past 32768 pixels a byte, a lossy one past
// 4096.
#include "fuzz_image_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvra2::ReflectanceImage image;
    checkImageReading(kvra2::loadWebpImage, data, size, 4096 * 8, image);
    return 0;
}
