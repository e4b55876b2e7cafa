#include "gs1/gs1_label_rules.h"

#include "messages/printable_text.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <utility>

namespace kvra2 {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

bool present(const std::vector<Gs1LabelElement>& label, const std::string& pattern) {
    for (const Gs1LabelElement& e : label) {
        if (gs1AiMatches(pattern, e.element->ai)) return true;
    }
    return false;
}

// An alternative such as "01+21": all of its AIs on the label.
bool alternativeMet(const std::vector<Gs1LabelElement>& label, const std::string& alternative) {
    for (const std::string& ai : split(alternative, '+')) {
        if (!present(label, ai)) return false;
    }
    return true;
}

bool groupMet(const std::vector<Gs1LabelElement>& label, const std::string& group) {
    for (const std::string& alternative : split(group, ',')) {
        if (alternativeMet(label, alternative)) return true;
    }
    return false;
}

void checkAssociations(const std::vector<Gs1LabelElement>& label, const Gs1LabelElement& e,
                       std::vector<Gs1LabelFinding>& findings) {
    for (const std::string& group : split(e.rule->req, ' ')) {
        if (!groupMet(label, group)) {
            findings.push_back({e.element, "needs " + describeAlternatives(group) + " on the same label"});
        }
    }
}

void checkPairings(const std::vector<Gs1LabelElement>& label, const Gs1LabelElement& e,
                   std::set<std::pair<std::string, std::string>>& reported, std::vector<Gs1LabelFinding>& findings) {
    for (const std::string& pattern : split(e.rule->ex, ',')) {
        for (const Gs1LabelElement& other : label) {
            const std::string& ai = other.element->ai;
            if (ai == e.element->ai || !gs1AiMatches(pattern, ai)) continue;  // an AI never excludes itself
            auto pair = std::minmax(e.element->ai, ai);
            if (!reported.insert({pair.first, pair.second}).second) continue;
            findings.push_back({e.element, "must not stand on the same label as (" + ai + ")"});
        }
    }
}

// The AI of a digital signature, which signs a serialised key: GS1's rule
// beside the dictionary's rows.
const char kDigitalSignatureAi[] = "8030";

// A Digital Link primary key whose last component is optional is one with
// a serial part: (253), (255) and (8003) in GS1's dictionary.
bool hasOptionalSerial(const Gs1AiRule& rule) {
    return rule.dlPrimaryKey && rule.componentCount > 0 && rule.components[rule.componentCount - 1].optional;
}

std::size_t requiredLength(const Gs1AiRule& rule) {
    std::size_t length = 0;
    for (int i = 0; i < rule.componentCount; ++i) {
        if (!rule.components[i].optional) length += static_cast<std::size_t>(rule.components[i].shortest);
    }
    return length;
}

void checkSignedKeys(const std::vector<Gs1LabelElement>& label, std::vector<Gs1LabelFinding>& findings) {
    if (!present(label, kDigitalSignatureAi)) return;
    for (const Gs1LabelElement& e : label) {
        if (e.rule == nullptr || !hasOptionalSerial(*e.rule)) continue;
        if (e.element->data.size() <= requiredLength(*e.rule)) {
            findings.push_back({e.element, std::string("its serial component must be present with a digital "
                                                       "signature (") +
                                               kDigitalSignatureAi + ") on the label"});
        }
    }
}

}  // namespace

bool gs1AiMatches(const std::string& pattern, const std::string& ai) {
    if (pattern.size() != ai.size()) return false;
    for (std::size_t i = 0; i < ai.size(); ++i) {
        bool anyDigit = pattern[i] == 'n' && ai[i] >= '0' && ai[i] <= '9';
        if (!anyDigit && pattern[i] != ai[i]) return false;
    }
    return true;
}

std::string describeAlternatives(const std::string& group) {
    std::vector<std::string> alternatives = split(group, ',');
    std::string text;
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        if (i > 0) text += i + 1 == alternatives.size() ? " or " : ", ";
        std::vector<std::string> ais = split(alternatives[i], '+');
        for (std::size_t k = 0; k < ais.size(); ++k) text += (k == 0 ? "(" : " with (") + ais[k] + ")";
    }
    return text;
}

std::vector<Gs1LabelFinding> gs1LabelFindings(const std::vector<Gs1LabelElement>& label) {
    std::vector<Gs1LabelFinding> findings;
    std::set<std::string> checked;
    std::set<std::pair<std::string, std::string>> reportedPairs;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const Gs1LabelElement& e = label[i];
        // The same AI may stand twice only with the same value.
        for (std::size_t k = 0; k < i; ++k) {
            const Gs1Element& earlier = *label[k].element;
            if (earlier.ai == e.element->ai && earlier.data != e.element->data) {
                findings.push_back({e.element, "(" + printableText(earlier.ai) +
                                                   ") already stands on the label with another value, " +
                                                   printableText(earlier.data)});
                break;
            }
        }
        if (e.rule == nullptr || !checked.insert(e.element->ai).second) continue;
        checkAssociations(label, e, findings);
        checkPairings(label, e, reportedPairs, findings);
    }
    checkSignedKeys(label, findings);
    return findings;
}

std::string gs1SymbolLengthProblem(const Gs1ElementStrings& strings) {
    std::size_t characters = strings.leadingData.size();
    for (const Gs1Element& e : strings.elements) characters += e.ai.size() + e.data.size();
    if (characters <= kGs1_128DataLimit) return "";
    return "the element strings hold " + std::to_string(characters) + " data characters, one GS1-128 symbol at most " +
           std::to_string(kGs1_128DataLimit) + " (AIs included, FNC1 separators not)";
}

}  // namespace kvra2
