// The quiet zones beyond what the graded lines show. A line is sampled
// 10.5 X beyond the symbol's outer bars, enough to grade a quiet zone; one
// that reaches that far is followed on to the first print or the image's
// edge, so that a 12 X quiet zone reads 12 X.
#ifndef KVRA2_QUIET_ZONE_H
#define KVRA2_QUIET_ZONE_H

#include "verify/reduced_image.h"
#include "verify/verification.h"

namespace kvra2 {

// Through the lines' own aperture and step (in the view's pixels), each
// side at most as far again as its line is long and all within what the
// work budget leaves after the lines; adds the samples to the work.
void extendQuietZones(const ReducedView& view, const Aperture& aperture, double step, Verification& verification);

}  // namespace kvra2

#endif
