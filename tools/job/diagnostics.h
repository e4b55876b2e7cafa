// Messages for standard error, gathered by the steps that find them and
// printed by whoever knows their context (a batch adds the line number).
#ifndef KVRA2_TOOL_DIAGNOSTICS_H
#define KVRA2_TOOL_DIAGNOSTICS_H

#include <string>
#include <vector>

struct Diagnostic {
    bool warning;
    std::string text;
};

using Diagnostics = std::vector<Diagnostic>;

// One line each: "kvra2: [context: ][warning: ]text".
void printDiagnostics(const Diagnostics& diagnostics, const std::string& context = std::string());

#endif
