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

std::vector<std::string> candidates(const std::string& file) {
    const std::string folder = executableFolder();
    if (folder.empty()) return {KVRA2_MODULE_FOLDER_INSTALLED "/" + file};
    return {folder + "/" + file, folder + "/" KVRA2_MODULE_FROM_BINDIR "/" + file};
}

LoadedModule load(const std::string& file) {
    LoadedModule module;
    for (const std::string& candidate : candidates(file)) {
        if (candidate.empty() || candidate[0] != '/') continue;
        module.handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module.handle != nullptr) return module;
        module.problem = dlerror();  // the installed place's, when neither has it
    }
    if (module.problem.empty()) module.problem = "no absolute path to it";
    return module;
}

}  // namespace

const LoadedModule& cairoModule() {
    static const LoadedModule module = load("kvra2-pdf.so");
    return module;
}

const LoadedModule& readersModule() {
    static const LoadedModule module = load("kvra2-readers.so");
    return module;
}

}  // namespace kvra2
