// The module with everything the tool draws through cairo (PDF and
// PostScript pages, the verification report's picture), loaded once, on
// first use, so that a run that needs none of it never loads cairo.
#ifndef KVRA2_CAIRO_MODULE_H
#define KVRA2_CAIRO_MODULE_H

#include <string>

namespace kvra2 {

struct CairoModule {
    void* handle = nullptr;  // dlopen's, null when it could not be loaded
    std::string problem;     // why there is none
};

// Only absolute paths are tried: beside the executable (from /proc; the
// build tree) or in the library folder an installed tool's module is in,
// or, when /proc cannot be read, the installed module's path fixed at
// build time. Never a path relative to the working folder, where anyone's
// file could be loaded and run. Any thread; loaded by whichever asks first.
const CairoModule& cairoModule();

}  // namespace kvra2

#endif
