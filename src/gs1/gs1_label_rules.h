// Rules over the whole label: GS1's mandatory associations (req), invalid
// pairings (ex), repeated AIs and the data that fits one GS1-128 symbol.
#ifndef KVRA2_GS1_LABEL_RULES_H
#define KVRA2_GS1_LABEL_RULES_H

#include "gs1/gs1_elements.h"
#include "gs1/gs1_syntax_table.h"

#include <string>
#include <vector>

namespace kvra2 {

// The data characters one GS1-128 symbol holds, AIs included, FNC1 not.
constexpr std::size_t kGs1_128DataLimit = 48;

struct Gs1LabelElement {
    const Gs1Element* element;
    const Gs1AiRule* rule;  // nullptr for an AI that GS1 does not define
};

struct Gs1LabelFinding {
    const Gs1Element* element;  // the element the finding is about
    std::string problem;
};

// "01,03,8006" as "(01), (03) or (8006)"; "01+21" as "(01) with (21)".
std::string describeAlternatives(const std::string& group);

// Unmet associations, invalid pairings and AIs repeated with another value,
// in the order of the label's elements.
std::vector<Gs1LabelFinding> gs1LabelFindings(const std::vector<Gs1LabelElement>& label);

// Empty when the element strings fit one symbol.
std::string gs1SymbolLengthProblem(const Gs1ElementStrings& strings);

// Whether an AI matches a dictionary pattern, where 'n' stands for any digit.
bool gs1AiMatches(const std::string& pattern, const std::string& ai);

}  // namespace kvra2

#endif
