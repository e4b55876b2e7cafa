// Any text through the plain path: a module string that is well formed,
// or null; never a crash or an overrun.
#include "kvra2.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // a C text ends at its first NUL
    char* modules = KVRA2bitpattern_code128(text.data());
    if (modules == nullptr) return 0;
    std::size_t length = std::strlen(modules);
    if (length < 35 || (length - 13) % 11 != 0 || std::strncmp(modules, "11", 2) != 0 ||
        std::strcmp(modules + length - 13, "1100011101011") != 0)
        std::abort();
    std::free(modules);
    return 0;
}
