// The module's entry point: the cairo writer, under a C name for dlsym.
#include "output/pdf_module.h"
#include "output/pdf_output.h"

extern "C" __attribute__((visibility("default"))) bool kvra2WritePdf(const SymbolDescription& symbol,
                                                                     const PageStyle& style, std::FILE* out,
                                                                     WriteError& error) {
    return writePdf(symbol, style, out, error);
}
