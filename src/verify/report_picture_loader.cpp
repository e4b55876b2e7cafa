// The tool's reportPicture: the cairo module's, loaded on first use from
// where the PDF writer's module is found.
#include "verify/report_picture_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace kvra2 {

namespace {

std::string executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string folder(path, static_cast<std::size_t>(length));
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

ReportPictureEntryPoint load() {
    const std::string folder = executableFolder();
    for (const std::string& candidate :
         {folder + "/" KVRA2_PDF_MODULE_FILE, folder + "/" KVRA2_PDF_MODULE_FROM_BINDIR "/" KVRA2_PDF_MODULE_FILE}) {
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) continue;
        auto* draw = reinterpret_cast<ReportPictureEntryPoint>(dlsym(handle, KVRA2_REPORT_PICTURE_ENTRY_POINT));
        if (draw != nullptr) return draw;
    }
    return nullptr;
}

}  // namespace

bool reportPicture(const Verification& verification, const ReflectanceImage& image, std::string& png) {
    static const ReportPictureEntryPoint draw = load();  // once, whichever thread asks first
    return draw != nullptr && draw(verification, image, png);
}

}  // namespace kvra2
