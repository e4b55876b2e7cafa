// cairo 1.16 crashes (or loses the error and writes a page without its
// font) when one of its allocations fails while cairo_surface_finish
// writes the PDF's fonts and objects, out of the library's reach. Those
// allocations are exempt from the sweep: the program stands in front of
// the call (ENABLE_EXPORTS) and passes it on with failures suspended. Every
// other cairo call takes its share of failures.
#include <cairo.h>
#include <dlfcn.h>

#include "failing_allocator.h"

extern "C" void cairo_surface_finish(cairo_surface_t* surface) {
    static const auto finish = reinterpret_cast<void (*)(cairo_surface_t*)>(dlsym(RTLD_NEXT, "cairo_surface_finish"));
    beginExemptAllocations();
    if (finish != nullptr) finish(surface);
    endExemptAllocations();
}
