#include "fontconfig_loads.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <atomic>

namespace {

std::atomic<int> loads{0};

}  // namespace

int fontconfigLoads() { return (loads.load() + 1) / 2; }
void resetFontconfigLoads() { loads.store(0); }

// The executable exports these (ENABLE_EXPORTS), so the platform library's
// calls bind here before they would bind to fontconfig's own. A load ends
// in one of them: the fonts of a configuration the platform parsed are
// built by the first, fontconfig's own loader (which the platform turns to
// when its parse fails) is the second, and builds its fonts inside.
extern "C" FcBool FcConfigBuildFonts(FcConfig* config) {
    using Build = FcBool (*)(FcConfig*);
    static const Build real = reinterpret_cast<Build>(dlsym(RTLD_NEXT, "FcConfigBuildFonts"));
    ++loads;
    return real != nullptr ? real(config) : FcFalse;
}

extern "C" FcConfig* FcInitLoadConfigAndFonts() {
    using Load = FcConfig* (*)();
    static const Load real = reinterpret_cast<Load>(dlsym(RTLD_NEXT, "FcInitLoadConfigAndFonts"));
    ++loads;
    return real != nullptr ? real() : nullptr;
}
