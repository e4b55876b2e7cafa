// The image readers' entry points in the cairo module, under C names for
// dlsym.
#include "verify/image_readers_module.h"

#define KVRA2_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

KVRA2_MODULE_ENTRY bool kvra2LoadJpegImage(const std::vector<std::uint8_t>& bytes, kvra2::ReflectanceImage& image,
                                           std::string& error) {
    return kvra2::loadJpegImage(bytes, image, error);
}

KVRA2_MODULE_ENTRY bool kvra2LoadTiffImage(const std::vector<std::uint8_t>& bytes, kvra2::ReflectanceImage& image,
                                           std::string& error) {
    return kvra2::loadTiffImage(bytes, image, error);
}

KVRA2_MODULE_ENTRY bool kvra2LoadWebpImage(const std::vector<std::uint8_t>& bytes, kvra2::ReflectanceImage& image,
                                           std::string& error) {
    return kvra2::loadWebpImage(bytes, image, error);
}

KVRA2_MODULE_ENTRY bool kvra2LocateSymbol(const kvra2::ReflectanceImage& image, kvra2::SymbolSearch& search) {
    search = kvra2::locateSymbol(image);
    return true;
}
