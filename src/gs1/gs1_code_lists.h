// The codes that list-based linters accept (iso3166, iso4217, packagetype, ...).
// Generated data: gs1_code_lists.cpp, from data/gs1/code-lists.tsv by
// scripts/gen_gs1_check_table.py.
#ifndef KVRA2_GS1_CODE_LISTS_H
#define KVRA2_GS1_CODE_LISTS_H

#include <string>

namespace kvra2 {

// Arrays, not pointers, so that the table needs no relocation at start-up;
// room for the longest list name and code with their terminators (the
// generator refuses longer ones).
constexpr int kGs1ListNameRoom = 16;
constexpr int kGs1ListedCodeRoom = 8;

struct Gs1ListedCode {
    char list[kGs1ListNameRoom];
    char code[kGs1ListedCodeRoom];
};

// Sorted by list, then code, byte for byte.
extern const Gs1ListedCode kGs1ListedCodes[];
extern const int kGs1ListedCodeCount;

bool isGs1ListedCode(const std::string& list, const std::string& code);
// Whether the data names a list of that name at all.
bool isGs1CodeList(const std::string& list);

}  // namespace kvra2

#endif
