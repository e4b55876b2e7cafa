// The GS1 application identifiers that --check knows, with the format of
// each identifier's field. Generated data: tools/gs1_check_table.cpp.
#ifndef KVRA2_TOOL_GS1_CHECK_TABLE_H
#define KVRA2_TOOL_GS1_CHECK_TABLE_H

// One component of a field's format, such as "N14", "X..20" or "[N..12]".
struct Gs1FormatComponent {
    char charset;  // 'N' digits, 'X' set 82, 'Y' set 39, 'Z' base64url
    int shortest;
    int longest;
    bool optional;  // may be left out when the field ends before it
};

struct Gs1IdentifierRule {
    const char* ai;
    const char* title;
    const char* format;  // as the list writes it, for messages
    int componentCount;
    Gs1FormatComponent components[5];
    int checkDigitComponent;  // 1-based component ending in a mod-10 check digit; 0 none
};

// Sorted by identifier, byte for byte.
extern const Gs1IdentifierRule kGs1IdentifierRules[];
extern const int kGs1IdentifierRuleCount;

#endif
