// GS1's syntax dictionary as the check reads it: one rule per AI, each field
// as its components. Generated data: gs1_syntax_table.cpp, from
// data/gs1/syntax-dictionary.tsv by scripts/gen_gs1_check_table.py.
#ifndef KVRA2_GS1_SYNTAX_TABLE_H
#define KVRA2_GS1_SYNTAX_TABLE_H

#include <string>

namespace kvra2 {

// The texts are arrays, not pointers, so that the table needs no
// relocation when the program starts; each has room for the longest in
// GS1's dictionary with its terminator, and the generator refuses data
// that does not fit (it knows these sizes).
constexpr int kGs1LinterNameRoom = 16;
constexpr int kGs1AiRoom = 5;
constexpr int kGs1FormatRoom = 32;
constexpr int kGs1AssociationRoom = 72;
constexpr int kGs1ExclusionRoom = 40;
constexpr int kGs1TitleRoom = 40;
constexpr int kGs1QualifierRoom = 24;

// One component of a field, such as "N6,yymmd0" or "[X..17]".
struct Gs1Component {
    char charset;  // 'N' digits, 'X' CSET 82, 'Y' CSET 39, 'Z' CSET 64
    int shortest;
    int longest;
    bool optional;  // may be absent once the data is used up
    int linterCount;
    char linters[4][kGs1LinterNameRoom];  // GS1's names: "csum", "yymmd0", ...
};

struct Gs1AiRule {
    char ai[kGs1AiRoom];
    bool predefinedLength;
    char format[kGs1FormatRoom];    // the components without their linters, as "N13 [X..17]", for messages
    char req[kGs1AssociationRoom];  // mandatory associations, e.g. "01,03,8006" or "01+21 8020"
    char ex[kGs1ExclusionRoom];     // AIs or patterns ("310n") that must not appear with it
    char title[kGs1TitleRoom];
    // Its place in a GS1 Digital Link URI: a primary key of the path, with
    // the sequences of key qualifiers that may follow it ("22,10,21|235":
    // 22, 10, 21 in this order, each optional, or 235), and whether it may
    // stand in the query as a data attribute.
    bool dlPrimaryKey;
    char dlQualifiers[kGs1QualifierRoom];
    bool dlAttribute;
    int componentCount;
    Gs1Component components[5];
};

// In ascending order of ai, byte for byte.
extern const Gs1AiRule kGs1AiRules[];
extern const int kGs1AiRuleCount;

// The rule of an AI, or nullptr when GS1 defines no such AI.
const Gs1AiRule* findGs1AiRule(const std::string& ai);

}  // namespace kvra2

#endif
