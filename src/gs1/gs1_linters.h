// GS1's component linters ("csum", "yymmd0", "iso3166", ...) by the names
// the syntax dictionary gives them.
#ifndef KVRA2_GS1_LINTERS_H
#define KVRA2_GS1_LINTERS_H

#include <string>

namespace kvra2 {

struct Gs1LintContext {
    int currentYear;  // decides the century of a two-digit year
};

// What is wrong with the component, in GS1's terms; empty when it passes.
std::string gs1LintProblem(const std::string& linter, const std::string& component, const Gs1LintContext& context);

bool isKnownGs1Linter(const std::string& linter);

}  // namespace kvra2

#endif
