#include "symbol_cases.h"

#include "core/module_pattern.h"
#include "kvra2.h"

#include <cstdlib>
#include <vector>

using namespace kvra2;

std::string modulesOf(const SymbolCase& c) {
    std::vector<char> text(c.data.c_str(), c.data.c_str() + c.data.size() + 1);
    char* modules = c.gs1 ? patternFromGs1Data(text.data()) : KVRA2bitpattern_code128(text.data());
    if (modules == nullptr) return std::string();
    std::string result = modules;
    std::free(modules);
    return result;
}

std::vector<int> moduleRuns(const std::string& modules, char kind) {
    std::vector<int> runs;
    for (std::size_t i = 0; i < modules.size();) {
        std::size_t run = 0;
        while (i + run < modules.size() && modules[i + run] == modules[i]) ++run;
        if (modules[i] == kind) runs.push_back(static_cast<int>(run));
        i += run;
    }
    return runs;
}
