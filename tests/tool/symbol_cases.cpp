#include "symbol_cases.h"

#include "core/module_pattern.h"
#include "kvra2.h"

#include <cstdlib>
#include <vector>

std::string modulesOf(const SymbolCase& c) {
    std::vector<char> text(c.data.c_str(), c.data.c_str() + c.data.size() + 1);
    char* modules = c.gs1 ? patternFromGs1Data(text.data()) : KVRA2bitpattern_code128(text.data());
    if (modules == nullptr) return std::string();
    std::string result = modules;
    std::free(modules);
    return result;
}
