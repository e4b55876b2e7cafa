#include "job/tool_findings.h"

#include "text/printable_text.h"

#include <kvra2/request.h>

#include <cmath>
#include <cstdio>

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string layoutAdvice(double value) {
    const int layout = static_cast<int>(value);
    if (layout == KVRA2_LAYOUT_EXACT) return "--exact keeps it";
    if (layout == KVRA2_LAYOUT_WHOLE_DOTS) return "give --snap";
    return "leave --exact out";
}

std::string dpiAdvice(int kind, double dpi) {
    if (kind == KVRA2_HINT_AT_LEAST) return "raise --dpi to " + number(dpi) + " or give --exact";
    if (kind == KVRA2_HINT_AT_MOST) return "give --dpi " + number(dpi) + " or less";
    return "give --dpi " + number(dpi);
}

std::string reductionAdvice(double dots) {
    if (dots == 0) return "leave --bwr out";
    return "give --bwr " + number(dots) + (std::fabs(dots) == 1 ? "dot" : "dots");
}

}  // namespace

std::string adviceOf(const kvra2_hint& hint) {
    std::string advice;
    switch (hint.setting) {
    case KVRA2_SETTING_LAYOUT: advice = layoutAdvice(hint.value); break;
    case KVRA2_SETTING_DPI: advice = dpiAdvice(hint.kind, hint.value); break;
    case KVRA2_SETTING_TEXT_SIZE: advice = "--text-size " + number(hint.value) + " fits"; break;
    case KVRA2_SETTING_BAR_WIDTH_REDUCTION: advice = reductionAdvice(hint.value); break;
    case KVRA2_SETTING_BAR_COLOUR: advice = "leave --fg out or give 000000"; break;
    case KVRA2_SETTING_GROUND_COLOUR: advice = "leave --bg out or give ffffff or transparent"; break;
    default: break;
    }
    return hint.kind == KVRA2_HINT_NONE || advice.empty() ? std::string() : "; " + advice;
}

Diagnostic diagnosticOf(const kvra2_findings* findings, size_t index) {
    const kvra2_finding& finding = *kvra2_findings_at(findings, index);
    kvra2_hint hint{};
    kvra2_findings_hint(findings, index, &hint);
    return {finding.severity == KVRA2_SEVERITY_WARNING, printableText(finding.message) + adviceOf(hint)};
}
