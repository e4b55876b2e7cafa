// How a camera says its picture is turned: the Exif Orientation tag (1 as
// stored, 2-8 mirrored and turned in quarter turns), applied so that the
// image is verified as it is seen.
#ifndef KVRA2_EXIF_ORIENTATION_H
#define KVRA2_EXIF_ORIENTATION_H

#include "verify/reflectance_image.h"

#include <cstddef>
#include <cstdint>

namespace kvra2 {

// The Orientation in IFD0 of a JPEG APP1 segment's data ("Exif\0\0" and a
// TIFF header); 1 where the segment is not Exif, is damaged, lacks the tag
// or gives a value outside 1-8. Reads only within the size given.
int exifOrientation(const std::uint8_t* data, std::size_t size);

// Turns and mirrors the image as the orientation says; 1 leaves it.
void applyOrientation(ReflectanceImage& image, int orientation);

}  // namespace kvra2

#endif
