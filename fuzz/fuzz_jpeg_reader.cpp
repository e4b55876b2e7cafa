// Any bytes through the JPEG reader alone (see fuzz_image_reading.h): a
// block is at least a bit, and a colour image's most subsampled component
// has a block for each 16 of the full one's.
#include "fuzz_image_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvra2::ReflectanceImage image;
    checkImageReading(kvra2::loadJpegImage, data, size, 8 * 64 * 16, image);
    return 0;
}
