// What an image reader's result must be for any file bytes: a refusal with
// a reason, or an image within the pixel limit and no larger than its bytes
// can hold, every reflectance in [0, 1], the resolution finite and not
// negative. Allocations are capped by the fuzzer: a few bytes must never
// cost the memory of the size they declare.
#ifndef KVRA2_FUZZ_IMAGE_READING_H
#define KVRA2_FUZZ_IMAGE_READING_H

#include "verify/reflectance_image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using ImageReader = bool (*)(const std::vector<std::uint8_t>&, kvra2::ReflectanceImage&, std::string&);

// The most pixels a byte can make in any of the formats: a TIFF of 1-bit
// pixels in a codec without a known bound (4096 bytes a byte).
constexpr std::uint64_t kMostPixelsPerFileByte = 4096 * 8;

// Reads the bytes with the reader and checks the result; true when an
// image was read.
bool checkImageReading(ImageReader read, const std::uint8_t* data, std::size_t size, std::uint64_t mostPixelsPerByte,
                       kvra2::ReflectanceImage& image);

#endif
