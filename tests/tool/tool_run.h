// Runs the built kvra2 binary and collects what it said.
#ifndef KVRA2_TEST_TOOL_RUN_H
#define KVRA2_TEST_TOOL_RUN_H

#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1;  // -1: did not exit normally
    std::string out;
    std::string err;
};

// Runs `kvra2 args…` in folder (empty: the current one), with input on its
// standard input.
ToolRun runTool(const std::vector<std::string>& args, const std::string& folder = std::string(),
                const std::string& input = std::string());

// Runs any program the same way (for the install test's commands).
ToolRun runProgram(const std::vector<std::string>& argv, const std::string& folder = std::string(),
                   const std::vector<std::string>& extraEnvironment = {}, const std::string& input = std::string());

// The lines of a text, without their line breaks.
std::vector<std::string> linesOf(const std::string& text);

#endif
