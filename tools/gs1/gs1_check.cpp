#include "gs1/gs1_check.h"

#include "gs1/gs1_element_check.h"
#include "gs1/gs1_elements.h"
#include "gs1/gs1_label_rules.h"
#include "gs1/gs1_syntax_table.h"

#include <ctime>

namespace {

std::string named(const Gs1Element& element) {
    std::string ai = "(" + printableGs1Text(element.ai) + ")";
    return element.data.empty() ? ai : ai + " " + printableGs1Text(element.data);
}

int thisYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

}  // namespace

std::vector<std::string> checkGs1Data(const std::string& dataText) { return checkGs1DataInYear(dataText, thisYear()); }

std::vector<std::string> checkGs1DataInYear(const std::string& dataText, int currentYear) {
    std::vector<std::string> findings;
    const Gs1ElementStrings strings = splitGs1Elements(dataText);
    if (!strings.leadingData.empty()) {
        findings.push_back("data '" + printableGs1Text(strings.leadingData) + "' stands before the first AI");
    }
    if (strings.elements.empty() && strings.leadingData.empty()) findings.emplace_back("no AI in the data");

    const Gs1LintContext context{currentYear};
    std::vector<Gs1LabelElement> label;
    for (const Gs1Element& element : strings.elements) {
        const Gs1AiRule* rule = findGs1AiRule(element.ai);
        label.push_back({&element, rule});
        if (rule == nullptr) {
            findings.push_back(named(element) + ": unknown AI, GS1 defines no (" + printableGs1Text(element.ai) + ")");
            continue;
        }
        for (const std::string& problem : gs1FieldProblems(*rule, element.data, context)) {
            findings.push_back(named(element) + ": " + problem);
        }
    }
    for (const Gs1LabelFinding& finding : gs1LabelFindings(label)) {
        findings.push_back(named(*finding.element) + ": " + finding.problem);
    }
    std::string length = gs1SymbolLengthProblem(strings);
    if (!length.empty()) findings.push_back(length);
    return findings;
}
