// Binary searches over the generated tables; both are sorted by their generator.
#include "gs1/gs1_code_lists.h"
#include "gs1/gs1_syntax_table.h"

#include <algorithm>
#include <cstring>

namespace kvra2 {

namespace {

bool codeBefore(const Gs1ListedCode& entry, const std::pair<const char*, const char*>& key) {
    int byList = std::strcmp(entry.list, key.first);
    return byList < 0 || (byList == 0 && std::strcmp(entry.code, key.second) < 0);
}

}  // namespace

const Gs1AiRule* findGs1AiRule(const std::string& ai) {
    const Gs1AiRule* end = kGs1AiRules + kGs1AiRuleCount;
    const Gs1AiRule* rule = std::lower_bound(kGs1AiRules, end, ai, [](const Gs1AiRule& r, const std::string& key) {
        return std::strcmp(r.ai, key.c_str()) < 0;
    });
    return rule != end && ai == rule->ai ? rule : nullptr;
}

bool isGs1ListedCode(const std::string& list, const std::string& code) {
    const Gs1ListedCode* end = kGs1ListedCodes + kGs1ListedCodeCount;
    auto key = std::make_pair(list.c_str(), code.c_str());
    const Gs1ListedCode* entry = std::lower_bound(kGs1ListedCodes, end, key, codeBefore);
    return entry != end && list == entry->list && code == entry->code;
}

bool isGs1CodeList(const std::string& list) {
    const Gs1ListedCode* end = kGs1ListedCodes + kGs1ListedCodeCount;
    const Gs1ListedCode* entry = std::lower_bound(kGs1ListedCodes, end, std::make_pair(list.c_str(), ""), codeBefore);
    return entry != end && list == entry->list;
}

}  // namespace kvra2
