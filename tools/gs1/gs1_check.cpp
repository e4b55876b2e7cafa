#include "gs1/gs1_check.h"

#include "gs1/gs1_syntax_table.h"
#include "gs1/gs1_elements.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The specification without its linters, as "N13 [X..17]".
std::string formatOf(const Gs1AiRule& rule) {
    std::string format;
    for (const char* c = rule.specification; *c != '\0'; ++c) {
        if (*c == ',') {
            while (c[1] != '\0' && c[1] != ' ') ++c;
        } else {
            format += *c;
        }
    }
    return format;
}

int checkDigitComponent(const Gs1AiRule& rule) {
    for (int i = 0; i < rule.componentCount; ++i) {
        for (int k = 0; k < rule.components[i].linterCount; ++k) {
            if (std::strcmp(rule.components[i].linters[k], "csum") == 0) return i + 1;
        }
    }
    return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string describeByte(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) return std::string("'") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

// The field must be as long as its non-optional components at least, and no
// longer than all of them.
std::string lengthFinding(const Gs1AiRule& rule, std::size_t length) {
    std::size_t shortest = 0;
    std::size_t longest = 0;
    for (int i = 0; i < rule.componentCount; ++i) {
        if (!rule.components[i].optional) shortest += rule.components[i].shortest;
        longest += rule.components[i].longest;
    }
    std::string format = formatOf(rule);
    std::string has = "field has " + std::to_string(length) + " characters, ";
    if (length == 0) return "field is empty, " + format + " needs at least " + std::to_string(shortest);
    if (length < shortest) {
        return has + format + " needs " + (shortest == longest ? "" : "at least ") + std::to_string(shortest);
    }
    if (length > longest) {
        return has + format + (shortest == longest ? " needs " : " allows at most ") + std::to_string(longest);
    }
    return std::string();
}

void checkElement(const Gs1Element& element, std::vector<std::string>& findings) {
    std::string name = "(" + element.ai + "): ";
    const Gs1AiRule* rule = findGs1AiRule(element.ai);
    if (rule == nullptr) {
        findings.push_back(name + "unknown application identifier");
        return;
    }
    std::string finding = lengthFinding(*rule, element.data.size());
    if (!finding.empty()) {
        findings.push_back(name + finding);
        return;
    }
    std::size_t position = 0;
    for (int i = 0; i < rule->componentCount; ++i) {
        const Gs1Component& component = rule->components[i];
        std::size_t remaining = element.data.size() - position;
        if (remaining == 0 && component.optional) break;
        std::size_t length = std::min<std::size_t>(remaining, component.longest);
        if (length < static_cast<std::size_t>(component.shortest)) {
            findings.push_back(name + "field has " + std::to_string(element.data.size()) +
                               " characters, which " + formatOf(*rule) + " does not allow");
            return;
        }
        std::string part = element.data.substr(position, length);
        bool numeric = true;
        if (component.charset == 'N') {
            for (std::size_t k = 0; k < part.size(); ++k) {
                if (!isDigit(part[k])) {
                    findings.push_back(name + "non-digit " + describeByte(part[k]) + " at character " +
                                       std::to_string(position + k + 1) + " of a numeric field (" +
                                       formatOf(*rule) + ")");
                    numeric = false;
                    break;
                }
            }
        }
        if (i + 1 == checkDigitComponent(*rule) && numeric) {
            int expected = gs1CheckDigit(part.substr(0, part.size() - 1));
            int actual = part.back() - '0';
            if (expected != actual) {
                findings.push_back(name + "check digit is " + std::to_string(actual) + ", should be " +
                                   std::to_string(expected) + " (" + rule->title + ")");
            }
        }
        position += length;
    }
}

}  // namespace

int gs1CheckDigit(const std::string& digitsWithoutCheck) {
    int sum = 0;
    int weight = 3;
    for (auto it = digitsWithoutCheck.rbegin(); it != digitsWithoutCheck.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

std::vector<std::string> checkGs1Data(const std::string& dataText) {
    std::vector<std::string> findings;
    Gs1ElementStrings strings = splitGs1Elements(dataText);
    if (!strings.leadingData.empty()) {
        findings.push_back("data '" + strings.leadingData + "' stands before the first application identifier");
    }
    if (strings.elements.empty() && strings.leadingData.empty()) {
        findings.push_back("no application identifier in the data");
    }
    for (const Gs1Element& element : strings.elements) checkElement(element, findings);
    return findings;
}
