// Length units: single-precision constants, widened where the sums are
// formed in double precision.
#ifndef KVRA2_UNITS_H
#define KVRA2_UNITS_H

namespace kvra2 {

inline constexpr double kMillimetresPerPoint = 0.35277778f;
inline constexpr double kMillimetresPerInch = 25.4f;

}  // namespace kvra2

#endif
