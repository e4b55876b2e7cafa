// Faults of a printer that prints in lines of dots: a thin line through the
// whole symbol, along the bars or across every one of them, that is white
// (a dead element of a thermal print head, or a dot row never printed) or
// lighter than the rest (a weak element, banding). A verifier's ten scan
// lines may all miss such a line; this looks at every row and column of the
// bars instead.
#ifndef KVRA2_PRINT_LINE_FAULTS_H
#define KVRA2_PRINT_LINE_FAULTS_H

#include "verify/aperture_profile.h"

#include <string>
#include <utility>
#include <vector>

namespace kvra2 {

// The bars as measured: along the reading line from the first bar's edge to
// the last's, and from `down` pixels below it to `up` above (along across).
struct BarsArea {
    Point start;
    Point end;
    Point across;  // unit vector along the bars
    double down = 0;
    double up = 0;
    double modulePixels = 0;
    float threshold = 0.5F;  // between bars and spaces
    // The spaces a line that decoded read, from and to in pixels along the
    // bars from start: however narrow, not a bar split by a dead element.
    std::vector<std::pair<double, double>> spaces;
};

struct PrintLineFault {
    bool white = false;  // no ink at all; else lighter than the bars elsewhere
    bool alongBars = false;
    Point from;  // the line through the bars, image pixels
    Point to;
    double widthPixels = 0;
    // The image's edge the line is counted from: its top edge for a line
    // nearer horizontal, else its left edge; the line's middle is `position`
    // pixels from it, in the pixel row or column `dot`.
    bool fromTop = false;
    double position = 0;
    int dot = 0;
    // The print head's resolution taken (0 unknown, without the image's)
    // and the element the line lies under, counted from 0 at the same edge.
    double headDpi = 0;
    int element = -1;
    float reflectance = 0;     // the bars' mean on the line
    float barReflectance = 0;  // and elsewhere
};

// dpi is the image's resolution, 0 when unknown.
std::vector<PrintLineFault> findPrintLineFaults(const ReflectanceImage& image, const BarsArea& bars, double dpi);

// One fault in plain words, as the reports name it.
std::string printLineFaultText(const PrintLineFault& fault, double dpi);

}  // namespace kvra2

#endif
