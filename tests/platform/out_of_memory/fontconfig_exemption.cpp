// fontconfig crashes when one of its allocations fails while it loads its
// configuration (inside its XML parsing and rule handling: the platform's
// FcConfigParseAndLoad and FcConfigBuildFonts, or fontconfig's own loader
// FcInitLoadConfigAndFonts) and while it
// matches a family (FcConfigSubstitute, FcDefaultSubstitute, FcFontMatch),
// out of the platform's reach; the platform runs these only in a process
// that has no kept font answers. Their allocations are exempt from the
// sweep: the program stands in front of them (ENABLE_EXPORTS) and passes
// each call on with failures suspended. Every other fontconfig call takes
// its share of failures.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include "failing_allocator.h"

namespace {

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Suspends failures for one call.
class Exempt {
public:
    Exempt() { beginExemptAllocations(); }
    ~Exempt() { endExemptAllocations(); }
    Exempt(const Exempt&) = delete;
    Exempt& operator=(const Exempt&) = delete;
};

}  // namespace

extern "C" FcBool FcConfigParseAndLoad(FcConfig* config, const FcChar8* file, FcBool complain) {
    static const auto parse = real<FcBool (*)(FcConfig*, const FcChar8*, FcBool)>("FcConfigParseAndLoad");
    Exempt exempt;
    return parse != nullptr ? parse(config, file, complain) : FcFalse;
}

extern "C" FcBool FcConfigBuildFonts(FcConfig* config) {
    static const auto build = real<FcBool (*)(FcConfig*)>("FcConfigBuildFonts");
    Exempt exempt;
    return build != nullptr ? build(config) : FcFalse;
}

extern "C" FcConfig* FcInitLoadConfigAndFonts() {
    static const auto load = real<FcConfig* (*)()>("FcInitLoadConfigAndFonts");
    Exempt exempt;
    return load != nullptr ? load() : nullptr;
}

extern "C" FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind) {
    static const auto substitute = real<FcBool (*)(FcConfig*, FcPattern*, FcMatchKind)>("FcConfigSubstitute");
    Exempt exempt;
    return substitute != nullptr ? substitute(config, pattern, kind) : FcFalse;
}

extern "C" void FcDefaultSubstitute(FcPattern* pattern) {
    static const auto substitute = real<void (*)(FcPattern*)>("FcDefaultSubstitute");
    Exempt exempt;
    if (substitute != nullptr) substitute(pattern);
}

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    static const auto match = real<FcPattern* (*)(FcConfig*, FcPattern*, FcResult*)>("FcFontMatch");
    Exempt exempt;
    return match != nullptr ? match(config, pattern, result) : nullptr;
}
