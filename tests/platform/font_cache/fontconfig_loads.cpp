#include "fontconfig_loads.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <atomic>

namespace {

std::atomic<int> loads{0};

}  // namespace

int fontconfigLoads() { return (loads.load() + 1) / 2; }
void resetFontconfigLoads() { loads.store(0); }

// The executable exports this (ENABLE_EXPORTS), so the platform library's
// call binds here before it would bind to fontconfig's own.
extern "C" FcConfig* FcInitLoadConfigAndFonts() {
    using Load = FcConfig* (*)();
    static const Load real = reinterpret_cast<Load>(dlsym(RTLD_NEXT, "FcInitLoadConfigAndFonts"));
    ++loads;
    return real != nullptr ? real() : nullptr;
}
