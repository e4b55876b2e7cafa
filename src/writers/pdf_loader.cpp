// The tool's writePdf: loads the PDF module once, from beside the
// executable (the build tree) or from the library folder an installed
// tool's module is in, and hands the symbol to it. Only absolute paths are
// tried: the executable's own (from /proc) or, when that cannot be read,
// the installed module's, fixed at build time. Never a path relative to
// the working folder, where anyone's file could be loaded and run.
#include "writers/pdf_module.h"
#include "writers/pdf_output.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace kvra2 {

namespace {

struct LoadedModule {
    PdfEntryPoint write = nullptr;
    std::string problem;  // why there is none
};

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

LoadedModule load() {
    LoadedModule module;
    for (const std::string& candidate : candidates()) {
        if (candidate.empty() || candidate[0] != '/') continue;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            module.problem = dlerror();  // the installed place's, when neither has it
            continue;
        }
        module.write = reinterpret_cast<PdfEntryPoint>(dlsym(handle, KVRA2_PDF_ENTRY_POINT));
        if (module.write != nullptr) return module;
        module.problem = candidate + " has no PDF writer";
    }
    if (module.problem.empty()) module.problem = "no absolute path to it";
    return module;
}

}  // namespace

bool writePages(const SymbolDescription* const* symbols, std::size_t count, PageKind kind, const PageStyle& style,
                std::FILE* out, WriteError& error) {
    static const LoadedModule module = load();  // once, whichever worker asks first
    if (module.write == nullptr) {
        error.reason = "the PDF writer cannot be loaded (" + module.problem + ")";
        error.code = 0;
        return false;
    }
    return module.write(symbols, count, kind, style, out, error);
}

bool writePdfPages(const SymbolDescription* const* symbols, std::size_t count, const PageStyle& style, std::FILE* out,
                   WriteError& error) {
    return writePages(symbols, count, PageKind::Pdf, style, out, error);
}

bool writePdf(const SymbolDescription& symbol, const PageStyle& style, std::FILE* out, WriteError& error) {
    const SymbolDescription* one = &symbol;
    return writePdfPages(&one, 1, style, out, error);
}

}  // namespace kvra2
