#include "gs1/gs1_check.h"

#include "gs1/gs1_element_check.h"
#include "gs1/gs1_elements.h"
#include "gs1/gs1_label_rules.h"
#include "gs1/gs1_reading.h"
#include "gs1/gs1_syntax_table.h"
#include "messages/printable_text.h"

#include <ctime>

namespace kvra2 {

namespace {

std::string named(const Gs1Element& element) {
    std::string ai = "(" + printableText(element.ai) + ")";
    return element.data.empty() ? ai : ai + " " + printableText(element.data);
}

int thisYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

}  // namespace

int gs1CurrentYear() { return thisYear(); }

std::vector<std::string> checkGs1Data(const std::string& dataText) { return checkGs1DataInYear(dataText, thisYear()); }

std::vector<std::string> checkGs1DataInYear(const std::string& dataText, int currentYear) {
    std::vector<std::string> lines;
    for (Gs1Finding& finding : gs1Findings(dataText, currentYear)) lines.push_back(std::move(finding.text));
    return lines;
}

std::vector<Gs1Finding> gs1Findings(const std::string& dataText, int currentYear) {
    Gs1Reading reading = readGs1Brackets(dataText);
    if (!reading.errors.empty()) return reading.errors;
    return gs1ElementFindings(reading.elements, currentYear);
}

std::vector<Gs1Finding> gs1ElementFindings(const std::vector<Gs1Element>& elements, int currentYear) {
    std::vector<Gs1Finding> findings;
    auto about = [&findings](const Gs1Element& element, const std::string& problem) {
        findings.push_back({element.ai, static_cast<long>(element.offset), named(element) + ": " + problem});
    };
    if (elements.empty()) findings.push_back({"", -1, "no AI in the data"});

    const Gs1LintContext context{currentYear};
    std::vector<Gs1LabelElement> label;
    for (const Gs1Element& element : elements) {
        const Gs1AiRule* rule = findGs1AiRule(element.ai);
        label.push_back({&element, rule});
        if (rule == nullptr) {
            about(element, "unknown AI, GS1 defines no (" + printableText(element.ai) + ")");
            continue;
        }
        for (const std::string& problem : gs1FieldProblems(*rule, element.data, context)) about(element, problem);
    }
    for (const Gs1LabelFinding& finding : gs1LabelFindings(label)) about(*finding.element, finding.problem);
    Gs1ElementStrings strings;
    strings.elements = elements;
    std::string length = gs1SymbolLengthProblem(strings);
    if (!length.empty()) findings.push_back({"", -1, length});
    return findings;
}

}  // namespace kvra2
