// The tool's reportPicture: the cairo module's, loaded on first use.
#include "verify/report_picture_module.h"
#include "writers/cairo_module.h"

#include <dlfcn.h>

namespace kvra2 {

namespace {

ReportPictureEntryPoint load() {
    const LoadedModule& module = cairoModule();
    if (module.handle == nullptr) return nullptr;
    return reinterpret_cast<ReportPictureEntryPoint>(dlsym(module.handle, KVRA2_REPORT_PICTURE_ENTRY_POINT));
}

}  // namespace

bool reportPicture(const Verification& verification, const ReflectanceImage& image, std::string& png) {
    static const ReportPictureEntryPoint draw = load();  // once, whichever thread asks first
    return draw != nullptr && draw(verification, image, png);
}

}  // namespace kvra2
