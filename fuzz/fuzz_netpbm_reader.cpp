// Any bytes through the PBM, PGM and PPM reader alone (see
// fuzz_image_reading.h); a raw PBM holds 8 pixels a byte.
#include "fuzz_image_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvra2::ReflectanceImage image;
    checkImageReading(kvra2::loadNetpbmImage, data, size, 8, image);
    return 0;
}
