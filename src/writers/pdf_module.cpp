// The module's entry point: the cairo writer, under a C name for dlsym.
#include "writers/pdf_module.h"
#include "writers/pdf_output.h"

extern "C" __attribute__((visibility("default"))) bool kvra2WritePdf(const kvra2::SymbolDescription* const* symbols,
                                                                     std::size_t count, kvra2::PageKind kind,
                                                                     const kvra2::PageStyle& style, std::FILE* out,
                                                                     kvra2::WriteError& error) {
    return kvra2::writePages(symbols, count, kind, style, out, error);
}
