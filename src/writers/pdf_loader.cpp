// The tool's writePdf: the PDF writer of the cairo module, loaded once,
// handed the symbols.
#include "writers/cairo_module.h"
#include "writers/pdf_module.h"
#include "writers/pdf_output.h"

#include <dlfcn.h>

#include <string>

namespace kvra2 {

namespace {

struct LoadedWriter {
    PdfEntryPoint write = nullptr;
    std::string problem;  // why there is none
};

LoadedWriter load() {
    LoadedWriter writer;
    const LoadedModule& module = cairoModule();
    if (module.handle == nullptr) {
        writer.problem = module.problem;
        return writer;
    }
    writer.write = reinterpret_cast<PdfEntryPoint>(dlsym(module.handle, KVRA2_PDF_ENTRY_POINT));
    if (writer.write == nullptr) writer.problem = "the module has no PDF writer";
    return writer;
}

}  // namespace

bool writePages(const SymbolDescription* const* symbols, std::size_t count, PageKind kind, const PageStyle& style,
                std::FILE* out, WriteError& error) {
    static const LoadedWriter writer = load();  // once, whichever worker asks first
    if (writer.write == nullptr) {
        error.reason = "the PDF writer cannot be loaded (" + writer.problem + ")";
        error.code = 0;
        return false;
    }
    return writer.write(symbols, count, kind, style, out, error);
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
