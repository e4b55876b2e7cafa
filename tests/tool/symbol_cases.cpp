#include "symbol_cases.h"

#include "core/module_pattern.h"
#include "encoder/shortest_code_sets.h"

#include <cstdlib>
#include <vector>

using namespace kvra2;

std::string modulesOf(const SymbolCase& c) {
    // The tool's default code sets are the shortest.
    char prepared[kPreparedTextRoom];
    const std::size_t length = prepareText(c.data.c_str(), c.gs1, prepared);
    char* modules = encodeShortestSymbol(prepared, length, c.gs1);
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
