// Any data text through the GS1 path.
#include "input/gs1_data.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size < 99 ? size : 99);
    text = text.c_str();
    char* prepared = parseGs1Data(text.c_str());
    if (prepared != nullptr && std::strlen(prepared) > text.size()) std::abort();
    std::free(prepared);
    char* modules = patternFromGs1Data(text.c_str());
    if (modules != nullptr && std::strncmp(modules, "11", 2) != 0) std::abort();
    std::free(modules);
    return 0;
}
