// One element string against its AI's rule: the field's length, then each
// component's character set and linters, in GS1's order.
#ifndef KVRA2_GS1_ELEMENT_CHECK_H
#define KVRA2_GS1_ELEMENT_CHECK_H

#include "gs1/gs1_linters.h"
#include "gs1/gs1_syntax_table.h"

#include <string>
#include <vector>

namespace kvra2 {

// What is wrong with the field, each problem without the AI and the value.
std::vector<std::string> gs1FieldProblems(const Gs1AiRule& rule, const std::string& field,
                                          const Gs1LintContext& context);

}  // namespace kvra2

#endif
