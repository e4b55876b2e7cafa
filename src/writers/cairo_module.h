// The modules the tool loads once, on first use, so that a run that needs
// none of them never loads their libraries: the one with everything drawn
// through cairo (PDF and PostScript pages, the verification report's
// picture), and the verification's image readers and symbol finder.
#ifndef KVRA2_CAIRO_MODULE_H
#define KVRA2_CAIRO_MODULE_H

#include <string>

namespace kvra2 {

struct LoadedModule {
    void* handle = nullptr;  // dlopen's, null when it could not be loaded
    std::string problem;     // why there is none
};

// Only absolute paths are tried: beside the executable (from /proc; the
// build tree) or in the library folder an installed tool's modules are in,
// or, when /proc cannot be read, the installed module's path fixed at
// build time. Never a path relative to the working folder, where anyone's
// file could be loaded and run. Any thread; loaded by whichever asks first.
const LoadedModule& cairoModule();    // kvra2-pdf.so
const LoadedModule& readersModule();  // kvra2-readers.so: JPEG, TIFF, ZXing-C++

}  // namespace kvra2

#endif
