// GS1's syntax dictionary as the check reads it: one rule per AI, each field
// as its components. Generated data: gs1_syntax_table.cpp, from
// data/gs1/syntax-dictionary.tsv by scripts/gen_gs1_check_table.py.
#ifndef KVRA2_TOOL_GS1_SYNTAX_TABLE_H
#define KVRA2_TOOL_GS1_SYNTAX_TABLE_H

#include <string>

// One component of a field, such as "N6,yymmd0" or "[X..17]".
struct Gs1Component {
    char charset;  // 'N' digits, 'X' CSET 82, 'Y' CSET 39, 'Z' CSET 64
    int shortest;
    int longest;
    bool optional;  // may be absent once the data is used up
    int linterCount;
    const char* linters[4];  // GS1's names: "csum", "yymmd0", ...
};

struct Gs1AiRule {
    const char* ai;
    bool predefinedLength;
    const char* format;  // the components without their linters, as "N13 [X..17]", for messages
    const char* req;     // mandatory associations, e.g. "01,03,8006" or "01+21 8020"
    const char* ex;      // AIs or patterns ("310n") that must not appear with it
    const char* title;
    int componentCount;
    Gs1Component components[5];
};

// In ascending order of ai, byte for byte.
extern const Gs1AiRule kGs1AiRules[];
extern const int kGs1AiRuleCount;

// The rule of an AI, or nullptr when GS1 defines no such AI.
const Gs1AiRule* findGs1AiRule(const std::string& ai);

#endif
