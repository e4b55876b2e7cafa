#include "writers/cairo_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace kvra2 {

namespace {

// Empty when /proc cannot be read.
std::string executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0 || path[0] != '/') return std::string();
    std::string folder(path, static_cast<std::size_t>(length));
    return folder.substr(0, folder.rfind('/'));
}

std::vector<std::string> candidates() {
    const std::string folder = executableFolder();
    if (folder.empty()) return {KVRA2_PDF_MODULE_INSTALLED};
    return {folder + "/" KVRA2_PDF_MODULE_FILE, folder + "/" KVRA2_PDF_MODULE_FROM_BINDIR "/" KVRA2_PDF_MODULE_FILE};
}

CairoModule load() {
    CairoModule module;
    for (const std::string& candidate : candidates()) {
        if (candidate.empty() || candidate[0] != '/') continue;
        module.handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module.handle != nullptr) return module;
        module.problem = dlerror();  // the installed place's, when neither has it
    }
    if (module.problem.empty()) module.problem = "no absolute path to it";
    return module;
}

}  // namespace

const CairoModule& cairoModule() {
    static const CairoModule module = load();
    return module;
}

}  // namespace kvra2
