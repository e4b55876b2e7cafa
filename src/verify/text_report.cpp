// The verification as a person reads it: the grade, each parameter's worst
// value and grade over the lines, the worst line, the data and the causes.
#include "messages/printable_text.h"
#include "verify/iso_grades.h"
#include "verify/verification.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace kvra2 {

namespace {

template <typename... Values>
void append(std::string& text, const char* pattern, Values... values) {
    char line[512];
    std::snprintf(line, sizeof line, pattern, values...);
    text += line;
}

struct ParameterRow {
    const char* name;
    std::function<double(const ScanLine&)> value;
    std::function<int(const ScanLine&)> grade;
    int (*gradeOf)(double);  // the value's grade alone, where one threshold decides
    double shown;            // the value's unit in the figure's (100 for %)
    const char* unit;
};

const std::vector<ParameterRow>& parameterRows() {
    static const std::vector<ParameterRow> rows = {
        {"decode", [](const ScanLine& l) { return l.decode.decoded ? 1.0 : 0.0; },
         [](const ScanLine& l) { return l.grades.decode; }, nullptr, 1, "lines"},
        {"symbol contrast", [](const ScanLine& l) { return double{l.parameters.symbolContrast}; },
         [](const ScanLine& l) { return l.grades.symbolContrast; }, symbolContrastGrade, 100, "%"},
        {"minimum reflectance", [](const ScanLine& l) { return double{l.parameters.rmin}; },
         [](const ScanLine& l) { return l.grades.minimumReflectance; }, nullptr, 100, "%"},
        {"minimum edge contrast", [](const ScanLine& l) { return double{l.modulation * l.parameters.symbolContrast}; },
         [](const ScanLine& l) { return l.grades.minimumEdgeContrast; }, minimumEdgeContrastGrade, 100, "%"},
        {"modulation", [](const ScanLine& l) { return double{l.modulation}; },
         [](const ScanLine& l) { return l.grades.modulation; }, modulationGrade, 1, ""},
        {"defects", [](const ScanLine& l) { return double{l.defects}; },
         [](const ScanLine& l) { return l.grades.defects; }, defectsGrade, 1, ""},
        {"decodability", [](const ScanLine& l) { return l.decode.decoded ? l.decode.decodability : 0.0; },
         [](const ScanLine& l) { return l.grades.decodability; }, decodabilityGrade, 1, ""},
        {"quiet zones", [](const ScanLine& l) { return std::min(l.quietLeft, l.quietRight); },
         [](const ScanLine& l) { return l.grades.quietZones; }, nullptr, 1, "X"},
    };
    return rows;
}

std::string figure(double value, int decimals, int (*gradeOf)(double), double shown = 1) {
    if (gradeOf != nullptr) return gradedFigure(value, decimals, gradeOf, shown);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value * shown);
    return text;
}

}  // namespace

std::string textReport(const Verification& verification) {
    std::string text;
    if (!verification.found) {
        append(text, "no grade: %s\n", printableText(verification.problem).c_str());
        return text;
    }
    append(text, "grade %s (%c)\n", verification.gradeText.c_str(), symbolGradeLetter(verification.grade));
    append(text, "X %.2f px, aperture %.2f px", verification.modulePixels, verification.aperturePixels);
    if (verification.apertureReference > 0) append(text, " (%.3f mm)", verification.apertureMm);
    text += "\n\nparameter               worst line   grade (lowest of 10)\n";
    const ScanLine& worst = verification.lines[verification.worstLine];
    for (const ParameterRow& row : parameterRows()) {
        const ScanLine* lowest = &verification.lines[0];
        for (const ScanLine& line : verification.lines) {
            if (row.grade(line) < row.grade(*lowest)) lowest = &line;
        }
        append(text, "%-22s  %8s %-3s  %c\n", row.name, figure(row.value(*lowest), 2, row.gradeOf, row.shown).c_str(),
               row.unit, gradeLetter(row.grade(*lowest)));
    }
    text += "\nline  grade  SC    MOD   defects  decodability\n";
    for (std::size_t i = 0; i < verification.lines.size(); ++i) {
        const ScanLine& line = verification.lines[i];
        append(text, "%2zu    %c      %3s%%  %-4s  %-7s  %s%s\n", i + 1, gradeLetter(line.grade),
               figure(line.parameters.symbolContrast, 0, symbolContrastGrade, 100).c_str(),
               figure(line.modulation, 2, modulationGrade).c_str(), figure(line.defects, 2, defectsGrade).c_str(),
               figure(line.decode.decoded ? line.decode.decodability : 0.0, 2, decodabilityGrade).c_str(),
               &line == &worst ? "  <- worst" : "");
    }
    // The data comes from the label, whoever printed it: escaped, so that
    // it can neither drive the terminal nor start a line of its own.
    text += "\ndata: ";
    text +=
        printableText(verification.gs1 && !verification.bracketed.empty() ? verification.bracketed : verification.data);
    text += verification.gs1 ? " (GS1-128)\n" : "\n";
    for (const std::string& finding : verification.dataFindings) text += "  GS1: " + printableText(finding) + "\n";
    if (verification.expectedMatch >= 0) {
        text += verification.expectedMatch == 1 ? "carries the expected data\n" : "does NOT carry the expected data\n";
    }
    if (verification.measures) {
        const SymbolMeasures& measures = *verification.measures;
        append(text, "X %.3f mm, bar height %.2f mm, length %.1f mm with quiet zones (at %.0f dpi)\n",
               measures.moduleMm, measures.barHeightMm, measures.lengthMm, verification.dpi);
        for (const std::string& finding : verification.sizeFindings) text += "  size: " + finding + "\n";
    } else {
        text += "resolution unknown: give --dpi for sizes in mm\n";
    }
    if (!verification.printFaults.empty()) {
        text += "\nprint head:\n";
        for (const PrintLineFault& fault : verification.printFaults)
            text += "  - " + printLineFaultText(fault, verification.dpi) + "\n";
    }
    if (!verification.causes.empty()) {
        text += "\nlikely causes:\n";
        for (const std::string& cause : verification.causes) text += "  - " + cause + "\n";
    }
    return text;
}

}  // namespace kvra2
