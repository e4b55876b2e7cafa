#include "verify/iso_grades.h"

#include <cstdio>
#include <cstdlib>

namespace kvra2 {

namespace {

// Grade from the lowest value each of A, B, C and D needs.
int gradeAtLeast(double value, double a, double b, double c, double d) {
    const double met = value + kThresholdTolerance;
    if (met >= a) return 4;
    if (met >= b) return 3;
    if (met >= c) return 2;
    if (met >= d) return 1;
    return 0;
}

// The most decimals a figure gets: by then the tolerance decides.
constexpr int kMostExtraDecimals = 6;

}  // namespace

int symbolContrastGrade(double symbolContrast) { return gradeAtLeast(symbolContrast, 0.70, 0.55, 0.40, 0.20); }

int minimumReflectanceGrade(double rmin, double rmax) { return rmin <= 0.5 * rmax + kThresholdTolerance ? 4 : 0; }

int minimumEdgeContrastGrade(double edgeContrast) { return edgeContrast + kThresholdTolerance >= 0.15 ? 4 : 0; }

int modulationGrade(double modulation) { return gradeAtLeast(modulation, 0.70, 0.60, 0.50, 0.40); }

int defectsGrade(double defects) {
    const double met = defects - kThresholdTolerance;
    if (met <= 0.15) return 4;
    if (met <= 0.20) return 3;
    if (met <= 0.25) return 2;
    if (met <= 0.30) return 1;
    return 0;
}

int decodabilityGrade(double decodability) { return gradeAtLeast(decodability, 0.62, 0.50, 0.37, 0.25); }

std::string gradedFigure(double value, int decimals, int (*grade)(double), double shown) {
    const int own = grade(value);
    char figure[64];
    for (int places = decimals;; ++places) {
        std::snprintf(figure, sizeof figure, "%.*f", places, value * shown);
        if (places >= decimals + kMostExtraDecimals || grade(std::strtod(figure, nullptr) / shown) == own) break;
    }
    return figure;
}

char gradeLetter(int grade) {
    static const char kLetters[] = {'F', 'D', 'C', 'B', 'A'};
    return grade >= 0 && grade <= 4 ? kLetters[grade] : '?';
}

char symbolGradeLetter(double grade) {
    if (grade >= 3.5) return 'A';
    if (grade >= 2.5) return 'B';
    if (grade >= 1.5) return 'C';
    if (grade >= 0.5) return 'D';
    return 'F';
}

bool parseGradeThreshold(const char* text, double& grade) {
    if (text == nullptr || *text == '\0') return false;
    if (text[1] == '\0') {
        switch (*text | 0x20) {
        case 'a': grade = 3.5; return true;
        case 'b': grade = 2.5; return true;
        case 'c': grade = 1.5; return true;
        case 'd': grade = 0.5; return true;
        case 'f': grade = 0; return true;
        default: break;
        }
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0 && value <= 4)) return false;
    grade = value;
    return true;
}

}  // namespace kvra2
