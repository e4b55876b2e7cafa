// The tool's JPEG, TIFF and WebP readers and symbol finder: the readers module's,
// loaded on first use.
#include "verify/image_readers_module.h"
#include "writers/cairo_module.h"

#include <dlfcn.h>

namespace kvra2 {

namespace {

template <typename EntryPoint>
EntryPoint entryPoint(const char* name) {
    const LoadedModule& module = readersModule();
    if (module.handle == nullptr) return nullptr;
    return reinterpret_cast<EntryPoint>(dlsym(module.handle, name));
}

bool loadThrough(LoadImageEntryPoint load, const std::vector<std::uint8_t>& bytes, ReflectanceImage& image,
                 std::string& error) {
    if (load != nullptr) return load(bytes, image, error);
    error = "the image readers cannot be loaded (" + readersModule().problem + ")";
    return false;
}

}  // namespace

bool loadJpegImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    static const auto load = entryPoint<LoadImageEntryPoint>(KVRA2_LOAD_JPEG_ENTRY_POINT);
    return loadThrough(load, bytes, image, error);
}

bool loadTiffImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    static const auto load = entryPoint<LoadImageEntryPoint>(KVRA2_LOAD_TIFF_ENTRY_POINT);
    return loadThrough(load, bytes, image, error);
}

bool loadWebpImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    static const auto load = entryPoint<LoadImageEntryPoint>(KVRA2_LOAD_WEBP_ENTRY_POINT);
    return loadThrough(load, bytes, image, error);
}

SymbolSearch locateSymbol(const ReflectanceImage& image) {
    static const auto locate = entryPoint<LocateSymbolEntryPoint>(KVRA2_LOCATE_SYMBOL_ENTRY_POINT);
    SymbolSearch search;
    if (locate != nullptr) locate(image, search);
    return search;
}

}  // namespace kvra2
