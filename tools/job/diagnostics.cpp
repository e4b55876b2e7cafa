#include "job/diagnostics.h"

#include <cstdio>

void printDiagnostics(const Diagnostics& diagnostics, const std::string& context) {
    for (const Diagnostic& d : diagnostics) {
        std::fprintf(stderr, "kvra2: %s%s%s\n", context.empty() ? "" : (context + ": ").c_str(),
                     d.warning ? "warning: " : "", d.text.c_str());
    }
}
