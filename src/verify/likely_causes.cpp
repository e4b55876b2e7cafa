// The likely causes of a low grade, worded for whoever prints the label:
// what the profile shows, what usually makes it so, and what to change.
#include "encoder/symbol_table.h"
#include "verify/iso_grades.h"
#include "verify/verification.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvra2 {

namespace {

template <typename... Values>
std::string format(const char* pattern, Values... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// A cause with the grade of what it explains: the lowest come first, so
// that the first cause says why the symbol grades as it does.
struct GradedCause {
    int grade;
    std::string text;
};
using Causes = std::vector<GradedCause>;

void barWidthCause(const Verification& verification, int grade, Causes& causes) {
    const double growth = verification.barGrowthModules;
    // A sixth of a module moves the bar sum check noticeably; below that
    // it is within what a good print shows.
    if (std::abs(growth) < 1.0 / 6) return;
    const bool wide = growth > 0;
    if (verification.measures) {
        const double mm = std::abs(verification.measures->barGrowthMm);
        if (wide) {
            causes.push_back({grade, format("bars %.2f mm too wide: ink spread; use --bwr %.2f", mm, mm)});
        } else {
            causes.push_back({grade, format("bars %.2f mm too narrow: too little ink or too much bar width "
                                            "reduction; lower --bwr by %.2f",
                                            mm, mm)});
        }
        return;
    }
    causes.push_back({grade, format(wide ? "bars %.2f X too wide: ink spread; reduce the bar width (--bwr)"
                                         : "bars %.2f X too narrow: too little ink or too much bar width reduction",
                                    std::abs(growth))});
}

// How much the element widths stray from their nominal ones over the lines
// that decode, in X: each character measured in its own module (a scale
// that changes along the symbol is no fault) and less its own bar growth
// (ink spread shows as bar width), so what remains is the edges' jitter
// and the print growth that varies from element to element.
struct WidthSpread {
    double modules = 0;  // root mean square of the width errors
    std::size_t elements = 0;
};

WidthSpread elementWidthSpread(const Verification& verification) {
    WidthSpread spread;
    double squares = 0;
    for (const ScanLine& line : verification.lines) {
        if (!line.decode.decoded) continue;
        const std::vector<ProfileElement>& elements = line.parameters.elements;
        for (const DecodedCharacter& character : line.decode.characters) {
            if (character.value < 0 || character.value > kStopValue) continue;
            const unsigned char* nominal =
                character.value == kStopValue ? kStopPattern : kSymbolTable[character.value].widths;
            if (character.firstElement + 6 > elements.size()) continue;
            double total = 0;
            for (std::size_t i = 0; i < 6; ++i) total += elements[character.firstElement + i].width();
            const double module = total / kModulesPerSymbol;
            if (!(module > 0)) continue;
            for (std::size_t i = 0; i < 6; ++i) {
                const double growth = i % 2 == 0 ? character.barGrowth : -character.barGrowth;
                const double error = elements[character.firstElement + i].width() / module - nominal[i] - growth;
                squares += error * error;
                ++spread.elements;
            }
        }
    }
    if (spread.elements > 0) spread.modules = std::sqrt(squares / static_cast<double>(spread.elements));
    return spread;
}

// The line whose value of one parameter grades lowest.
template <typename Grade>
const ScanLine* lowestBy(const Verification& verification, Grade grade, bool decodedOnly = false) {
    const ScanLine* lowest = nullptr;
    for (const ScanLine& line : verification.lines) {
        if (decodedOnly && !line.decode.decoded) continue;
        if (lowest == nullptr || grade(line) < grade(*lowest)) lowest = &line;
    }
    return lowest;
}

void contrastCauses(const Verification& verification, Causes& causes) {
    const ScanLine* contrast = lowestBy(verification, [](const ScanLine& l) { return l.grades.symbolContrast; });
    if (contrast->grades.symbolContrast < 4) {
        causes.push_back({contrast->grades.symbolContrast,
                          format("low symbol contrast (%s %%, %c; A from 70 %%): bars too light or the ground too "
                                 "dark; print darker bars on white stock",
                                 gradedFigure(contrast->parameters.symbolContrast, 1, symbolContrastGrade, 100).c_str(),
                                 gradeLetter(contrast->grades.symbolContrast))});
    }
    const ScanLine* light = lowestBy(verification, [](const ScanLine& l) { return l.grades.minimumReflectance; });
    if (light->grades.minimumReflectance < 4) {
        causes.push_back({light->grades.minimumReflectance,
                          format("bars too light: their reflectance (%.1f %%) is above half the ground's (%.1f %%)",
                                 light->parameters.rmin * 100.0, light->parameters.rmax * 100.0)});
    }
    const ScanLine* edge = lowestBy(verification, [](const ScanLine& l) { return l.grades.minimumEdgeContrast; });
    if (edge->grades.minimumEdgeContrast < 4) {
        causes.push_back(
            {edge->grades.minimumEdgeContrast,
             format("an edge of too little contrast (%s %%, under 15 %%): a bar printed grey or a space filled in; "
                    "look at the weakest edge on the worst line's profile",
                    gradedFigure(edge->modulation * edge->parameters.symbolContrast, 1, minimumEdgeContrastGrade, 100)
                        .c_str())});
    }
    const ScanLine* blurred = lowestBy(verification, [](const ScanLine& l) { return l.grades.modulation; });
    // With too little contrast overall its cause is the one above.
    if (blurred->grades.modulation < 4 && contrast->grades.symbolContrast >= 2) {
        causes.push_back({blurred->grades.modulation,
                          format("edges blurred (modulation %s, %c): narrow elements do not reach full contrast; "
                                 "check the print head, the focus of the scan or use a larger X",
                                 gradedFigure(blurred->modulation, 2, modulationGrade).c_str(),
                                 gradeLetter(blurred->grades.modulation))});
    }
}

void defectCause(const Verification& verification, Causes& causes) {
    const ScanLine* line = lowestBy(
        verification, [](const ScanLine& l) { return l.grades.defects; }, true);
    if (line == nullptr || line->grades.defects == 4) return;
    const ProfileElement& element = line->parameters.elements[line->worstElement];
    const double at = (element.nonUniformityAt - line->parameters.elements[line->decode.firstBar].start) * line->step /
                      verification.modulePixels;
    const std::string defects = gradedFigure(line->defects, 2, defectsGrade);
    causes.push_back({line->grades.defects,
                      format(element.bar ? "a void in a bar %.0f X from the symbol's start (defects %s, %c): "
                                           "missing ink; check the ribbon and the print head for dirt or a "
                                           "failed dot"
                                         : "a spot in a space %.0f X from the symbol's start (defects %s, %c): "
                                           "stray ink or dirt on the label",
                             at, defects.c_str(), gradeLetter(line->grades.defects))});
}

void decodabilityCause(const Verification& verification, Causes& causes) {
    const ScanLine* line = lowestBy(
        verification, [](const ScanLine& l) { return l.grades.decodability; }, true);
    if (line == nullptr || line->grades.decodability == 4) return;
    const WidthSpread spread = elementWidthSpread(verification);
    std::string size = format("%.2f X", spread.modules);
    if (verification.measures) size += format(", %.3f mm", spread.modules * verification.measures->moduleMm);
    causes.push_back(
        {line->grades.decodability,
         format("uneven element widths (spread %s over %zu elements; decodability %s, %c): edge "
                "jitter or uneven print growth; check the print head's heat and speed, the ribbon "
                "and the stock",
                size.c_str(), spread.elements, gradedFigure(line->decode.decodability, 2, decodabilityGrade).c_str(),
                gradeLetter(line->grades.decodability))});
}

void quietZoneCause(const Verification& verification, Causes& causes) {
    double left = -1;
    double right = -1;
    bool narrow = false;
    for (const ScanLine& line : verification.lines) {
        if (!line.decode.decoded) continue;
        narrow = narrow || line.grades.quietZones < 4;
        left = left < 0 ? line.quietLeft : std::min(left, line.quietLeft);
        right = right < 0 ? line.quietRight : std::min(right, line.quietRight);
    }
    if (!narrow) return;
    causes.push_back({0, format("quiet zone too narrow (left %.1f X, right %.1f X of 10 X): the symbol is too "
                                "close to the label's edge or to other print, or the image is cropped",
                                left, right)});
}

}  // namespace

std::vector<std::string> likelyCauses(const Verification& verification) {
    std::vector<std::string> texts;
    if (!verification.found || verification.lines.empty()) return texts;
    Causes causes;
    contrastCauses(verification, causes);
    // Bars wider or narrower than they should be cost decodability first.
    const ScanLine* decodable = lowestBy(
        verification, [](const ScanLine& l) { return l.grades.decodability; }, true);
    barWidthCause(verification, decodable != nullptr ? decodable->grades.decodability : 4, causes);
    defectCause(verification, causes);
    decodabilityCause(verification, causes);
    quietZoneCause(verification, causes);
    std::size_t undecoded = 0;
    for (const ScanLine& line : verification.lines) undecoded += line.decode.decoded ? 0 : 1;
    if (undecoded > 0) {
        causes.push_back({0, format("%zu of %zu scan lines do not decode: look at the worst line's profile", undecoded,
                                    verification.lines.size())});
    }
    std::stable_sort(causes.begin(), causes.end(),
                     [](const GradedCause& a, const GradedCause& b) { return a.grade < b.grade; });
    for (GradedCause& cause : causes) texts.push_back(std::move(cause.text));
    // Neither graded nor part of the grade: after those that are.
    for (const std::string& finding : verification.sizeFindings) texts.push_back(finding);
    if (verification.expectedMatch == 0) texts.emplace_back("the label does not carry the expected data");
    return texts;
}

}  // namespace kvra2
