// The options of `kvra2 verify IMAGE...`, parsed apart from the rendering
// options: the subcommand has its own few.
#ifndef KVRA2_TOOL_VERIFY_OPTIONS_H
#define KVRA2_TOOL_VERIFY_OPTIONS_H

#include "cli/tool_options.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct VerifyToolOptions {
    std::vector<std::string> images;  // one: its whole report; more: a line each
    double dpi = 0;                   // 0: the image's own
    std::optional<std::string> expected;
    bool json = false;
    std::optional<std::string> reportPicture;
    double minimumGrade = 1.5;  // C
};

// argv[0] is "verify". On UsageError, error holds the line to print after
// "kvra2 verify: ".
ParseOutcome parseVerifyOptions(int argc, char** argv, VerifyToolOptions& options, std::string& error);

// A symbol grade's letter (C from 1.5), and a threshold as it was most
// likely given: its letter where it is one ("C"), else the number ("2.0").
char gradeLetterOf(double grade);
std::string thresholdText(double grade);

void printVerifyHelp(std::FILE* out);

#endif
