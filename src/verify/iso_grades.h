// The grade thresholds of the print quality test for linear symbols: each
// parameter of a scan reflectance profile to a grade, 4 (A) to 0 (F).
#ifndef KVRA2_ISO_GRADES_H
#define KVRA2_ISO_GRADES_H

namespace kvra2 {

int symbolContrastGrade(double symbolContrast);
int minimumReflectanceGrade(double rmin, double rmax);
int minimumEdgeContrastGrade(double edgeContrast);
int modulationGrade(double modulation);
int defectsGrade(double defects);
int decodabilityGrade(double decodability);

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
