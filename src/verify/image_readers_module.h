// The image readers that bring large libraries with them (libjpeg, libtiff,
// libwebp, ZXing-C++ to find the symbol) live in the cairo module for the
// tool, so that a run that verifies nothing never loads them; the shared library and
// the tests link them directly. Their entry points, found by these names.
#ifndef KVRA2_IMAGE_READERS_MODULE_H
#define KVRA2_IMAGE_READERS_MODULE_H

#include "verify/reflectance_image.h"
#include "verify/symbol_location.h"

#include <cstdint>
#include <string>
#include <vector>

#define KVRA2_LOAD_JPEG_ENTRY_POINT "kvra2LoadJpegImage"
#define KVRA2_LOAD_TIFF_ENTRY_POINT "kvra2LoadTiffImage"
#define KVRA2_LOAD_WEBP_ENTRY_POINT "kvra2LoadWebpImage"
#define KVRA2_LOCATE_SYMBOL_ENTRY_POINT "kvra2LocateSymbol"

namespace kvra2 {

// Each reader: over a whole file's bytes.
using LoadImageEntryPoint = bool (*)(const std::vector<std::uint8_t>&, ReflectanceImage&, std::string&);
using LocateSymbolEntryPoint = bool (*)(const ReflectanceImage&, SymbolSearch&);

}  // namespace kvra2

#endif
