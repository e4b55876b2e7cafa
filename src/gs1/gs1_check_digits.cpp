#include "gs1/gs1_check_digits.h"

#include "gs1/gs1_syntax_table.h"

#include <cstring>

namespace kvra2 {

namespace {

bool passesCsum(const Gs1Component& component) {
    for (int i = 0; i < component.linterCount; ++i) {
        if (std::strcmp(component.linters[i], "csum") == 0) return true;
    }
    return false;
}

}  // namespace

char gs1CheckDigit(const std::string& digits) {
    int sum = 0;
    int weight = 3;
    for (std::size_t i = digits.size(); i-- > 0;) {
        sum += (digits[i] - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool completeGs1CheckDigit(Gs1Element& element) {
    const Gs1AiRule* rule = findGs1AiRule(element.ai);
    if (rule == nullptr || rule->componentCount == 0) return false;
    const Gs1Component& last = rule->components[rule->componentCount - 1];
    if (last.optional || last.shortest != last.longest || !passesCsum(last)) return false;
    std::size_t field = 0;
    for (int i = 0; i < rule->componentCount; ++i) field += static_cast<std::size_t>(rule->components[i].longest);
    if (element.data.size() + 1 != field) return false;
    const std::size_t start = field - static_cast<std::size_t>(last.longest);
    std::string digits = element.data.substr(start);
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    element.data += gs1CheckDigit(digits);
    return true;
}

}  // namespace kvra2
