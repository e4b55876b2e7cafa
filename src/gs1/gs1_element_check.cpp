#include "gs1/gs1_element_check.h"

#include "gs1/gs1_character_sets.h"

#include <algorithm>

namespace kvra2 {

namespace {

std::string lengthProblem(const Gs1AiRule& rule, std::size_t length) {
    std::size_t shortest = 0;
    std::size_t longest = 0;
    for (int i = 0; i < rule.componentCount; ++i) {
        if (!rule.components[i].optional) shortest += rule.components[i].shortest;
        longest += rule.components[i].longest;
    }
    std::string format = rule.format;
    std::string count = std::to_string(length) + (length == 1 ? " character" : " characters");
    if (length == 0) return "the field is empty, " + format + " needs at least " + std::to_string(shortest);
    if (length < shortest) {
        return count + ", " + format + " needs " + (shortest == longest ? "" : "at least ") + std::to_string(shortest);
    }
    if (length > longest) {
        return count + ", " + format + (shortest == longest ? " needs " : " allows at most ") + std::to_string(longest);
    }
    return "";
}

}  // namespace

std::vector<std::string> gs1FieldProblems(const Gs1AiRule& rule, const std::string& field,
                                          const Gs1LintContext& context) {
    std::string length = lengthProblem(rule, field.size());
    if (!length.empty()) return {length};
    std::vector<std::string> problems;
    std::size_t position = 0;
    for (int i = 0; i < rule.componentCount; ++i) {
        const Gs1Component& component = rule.components[i];
        std::size_t remaining = field.size() - position;
        if (remaining == 0 && component.optional) break;
        std::size_t take = std::min<std::size_t>(remaining, static_cast<std::size_t>(component.longest));
        if (take < static_cast<std::size_t>(component.shortest)) {
            // The total fits, but the components do not divide it.
            problems.push_back("the field does not divide into " + std::string(rule.format));
            break;
        }
        std::string part = field.substr(position, take);
        std::string charset = gs1CharsetProblem(component.charset, part, position + 1);
        if (!charset.empty()) {
            problems.push_back(charset);
        } else {
            for (int k = 0; k < component.linterCount; ++k) {
                std::string problem = gs1LintProblem(component.linters[k], part, context);
                if (!problem.empty()) {
                    problems.push_back(problem);
                    break;  // one finding per component: later linters would restate it
                }
            }
        }
        position += take;
    }
    return problems;
}

}  // namespace kvra2
