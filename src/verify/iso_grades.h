// The grade thresholds of the print quality test for linear symbols: each
// parameter of a scan reflectance profile to a grade, 4 (A) to 0 (F).
#ifndef KVRA2_ISO_GRADES_H
#define KVRA2_ISO_GRADES_H

#include <string>

namespace kvra2 {

// A value this close to a threshold meets it: the reflectances are floats,
// and bars of 153 on a ground of 255 (a contrast of 102/255, 40 % exactly)
// measure 0.39999998. A millionth is far below any figure measured.
constexpr double kThresholdTolerance = 1e-6;

int symbolContrastGrade(double symbolContrast);
int minimumReflectanceGrade(double rmin, double rmax);
int minimumEdgeContrastGrade(double edgeContrast);
int modulationGrade(double modulation);
int defectsGrade(double defects);
int decodabilityGrade(double decodability);

// value * shown as a figure of `decimals` decimals, or as many more as it
// takes that the figure read back grades as the value does (0.2465 is
// "0.246", not "0.25", for decodability).
std::string gradedFigure(double value, int decimals, int (*grade)(double), double shown = 1);

// 'A' to 'D', 'F'.
char gradeLetter(int grade);
// A symbol grade (a mean) as its letter: A from 3.5, B from 2.5, C from
// 1.5, D from 0.5.
char symbolGradeLetter(double grade);
// A threshold: a letter A to F (any case), the lowest symbol grade of that
// letter (C is 1.5), or a number from 0 to 4; false for anything else.
bool parseGradeThreshold(const char* text, double& grade);

}  // namespace kvra2

#endif
