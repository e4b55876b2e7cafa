// One verification of a Code 128 symbol in an image: ten scan lines, each
// graded on every parameter of its scan reflectance profile, the symbol's
// grade their mean; what GS1 asks of its size when the resolution is known;
// the data, checked; and the likely causes of a low grade.
#ifndef KVRA2_VERIFICATION_H
#define KVRA2_VERIFICATION_H

#include "verify/aperture_profile.h"
#include "verify/print_line_faults.h"
#include "verify/profile_parameters.h"
#include "verify/reference_decode.h"
#include "verify/work_budget.h"

#include <optional>
#include <string>
#include <vector>

namespace kvra2 {

// The resolutions taken, from the caller or from the file.
constexpr double kSmallestDpi = 1;
constexpr double kLargestDpi = 100000;

struct VerifyOptions {
    double dpi = 0;                       // 0: the image's own, if any
    std::optional<std::string> expected;  // the data meant, as kvra2 takes it (bracketed for GS1)
};

struct ParameterGrades {
    int decode = 0;
    int symbolContrast = 0;
    int minimumReflectance = 0;
    int minimumEdgeContrast = 0;
    int modulation = 0;
    int defects = 0;
    int decodability = 0;
    int quietZones = 0;
    int lowest() const;
};

struct ScanLine {
    Point from;  // image pixels, the profile's first and last sample
    Point to;
    double step = 0;  // pixels a sample
    std::vector<float> profile;
    ProfileParameters parameters;
    ReferenceDecode decode;
    float modulation = 0;
    float defects = 0;
    std::size_t weakestEdge = 0;  // element index
    std::size_t worstElement = 0;
    double quietLeft = 0;  // in X
    double quietRight = 0;
    ParameterGrades grades;
    int grade = 0;
};

struct SymbolMeasures {
    double moduleMm = 0;
    double barHeightMm = 0;
    double lengthMm = 0;  // bars and both quiet zones
    double barGrowthMm = 0;
};

struct Verification {
    std::string file;  // the path verified, when it came from a file
    bool found = false;
    std::string problem;  // why nothing was graded
    double dpi = 0;
    double modulePixels = 0;
    double barHeightPixels = 0;
    double barGrowthModules = 0;  // mean over the lines that decode
    double apertureMm = 0;        // when dpi is known
    int apertureReference = 0;    // its reference number, thousandths of an inch
    double aperturePixels = 0;
    std::vector<ScanLine> lines;
    std::size_t worstLine = 0;
    double grade = 0;
    std::string gradeText;  // "3.2/10/660"
    bool gs1 = false;
    std::string data;       // as transmitted
    std::string bracketed;  // GS1 element strings, when gs1
    std::vector<std::string> dataFindings;
    std::optional<SymbolMeasures> measures;
    std::vector<std::string> sizeFindings;
    int expectedMatch = -1;  // -1 nothing expected, 0 no, 1 yes
    std::vector<std::string> causes;
    std::vector<PrintLineFault> printFaults;
    VerifyWork work;
};

Verification verifyImage(const ReflectanceImage& image, const VerifyOptions& options);

// The causes in plain words, from the grades and measures.
std::vector<std::string> likelyCauses(const Verification& verification);

// The text report, the JSON one, and the picture as PNG bytes (false when
// cairo runs out of memory).
std::string textReport(const Verification& verification);
std::string jsonReport(const Verification& verification);
bool reportPicture(const Verification& verification, const ReflectanceImage& image, std::string& png);

}  // namespace kvra2

#endif
