// Any bytes through the TIFF reader alone (see fuzz_image_reading.h).
#include "fuzz_image_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvra2::ReflectanceImage image;
    checkImageReading(kvra2::loadTiffImage, data, size, kMostPixelsPerFileByte, image);
    return 0;
}
