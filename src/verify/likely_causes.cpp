// The likely causes of a low grade, worded for whoever prints the label:
// what the profile shows, what usually makes it so, and what to change.
#include "verify/verification.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvra2 {

namespace {

template <typename... Values>
std::string format(const char* pattern, Values... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

void barWidthCause(const Verification& verification, std::vector<std::string>& causes) {
    const double growth = verification.barGrowthModules;
    // A sixth of a module moves the bar sum check noticeably; below that
    // it is within what a good print shows.
    if (std::abs(growth) < 1.0 / 6) return;
    const bool wide = growth > 0;
    if (verification.measures) {
        const double mm = std::abs(verification.measures->barGrowthMm);
        if (wide) {
            causes.push_back(format("bars %.2f mm too wide: ink spread; use --bwr %.2f", mm, mm));
        } else {
            causes.push_back(
                format("bars %.2f mm too narrow: too little ink or too much bar width reduction; "
                       "lower --bwr by %.2f",
                       mm, mm));
        }
        return;
    }
    causes.push_back(format(wide ? "bars %.2f X too wide: ink spread; reduce the bar width (--bwr)"
                                 : "bars %.2f X too narrow: too little ink or too much bar width reduction",
                            std::abs(growth)));
}

}  // namespace

std::vector<std::string> likelyCauses(const Verification& verification) {
    std::vector<std::string> causes;
    if (!verification.found) return causes;
    float lowestContrast = 1;
    float lowestModulation = 1;
    float worstDefects = 0;
    const ScanLine* defectLine = nullptr;
    double quietLeft = 1e9;
    double quietRight = 1e9;
    int undecoded = 0;
    bool lightBars = false;
    for (const ScanLine& line : verification.lines) {
        lowestContrast = std::min(lowestContrast, line.parameters.symbolContrast);
        if (line.grades.minimumReflectance == 0) lightBars = true;
        if (!line.decode.decoded) {
            ++undecoded;
            continue;
        }
        lowestModulation = std::min(lowestModulation, line.modulation);
        if (line.defects > worstDefects) {
            worstDefects = line.defects;
            defectLine = &line;
        }
        quietLeft = std::min(quietLeft, line.quietLeft);
        quietRight = std::min(quietRight, line.quietRight);
    }
    if (lowestContrast < 0.70) {
        causes.push_back(
            format("low symbol contrast (%.0f %%): bars too light or the ground too dark; "
                   "print darker bars on white stock",
                   lowestContrast * 100.0));
    }
    if (lightBars) causes.emplace_back("bars too light: their reflectance is above half the ground's");
    barWidthCause(verification, causes);
    if (lowestModulation < 0.70 && lowestContrast >= 0.40) {
        causes.push_back(
            format("edges blurred (modulation %.2f): narrow elements do not reach full contrast; "
                   "check the print head, the focus of the scan or use a larger X",
                   static_cast<double>(lowestModulation)));
    }
    if (defectLine != nullptr && worstDefects > 0.15) {
        const ProfileElement& element = defectLine->parameters.elements[defectLine->worstElement];
        const double at = element.nonUniformityAt * defectLine->step / verification.modulePixels -
                          defectLine->parameters.elements[defectLine->decode.firstBar].start * defectLine->step /
                              verification.modulePixels;
        causes.push_back(format(element.bar ? "a void in a bar %.0f X from the symbol's start (defects %.2f): "
                                              "missing ink; check the ribbon and the print head for dirt or a "
                                              "failed dot"
                                            : "a spot in a space %.0f X from the symbol's start (defects %.2f): "
                                              "stray ink or dirt on the label",
                                at, static_cast<double>(worstDefects)));
    }
    if (quietLeft < 9.9 || quietRight < 9.9) {
        causes.push_back(
            format("quiet zone too narrow (left %.1f X, right %.1f X of 10 X): the symbol is too "
                   "close to the label's edge or to other print, or the image is cropped",
                   std::min(quietLeft, 10.0), std::min(quietRight, 10.0)));
    }
    if (undecoded > 0) {
        causes.push_back(format("%d of %zu scan lines do not decode: look at the worst line's profile", undecoded,
                                verification.lines.size()));
    }
    for (const std::string& finding : verification.sizeFindings) causes.push_back(finding);
    if (verification.expectedMatch == 0) causes.emplace_back("the label does not carry the expected data");
    return causes;
}

}  // namespace kvra2
