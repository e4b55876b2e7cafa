// Length units: single-precision constants, widened where the sums are
// formed in double precision.
#ifndef KVRA2_UNITS_H
#define KVRA2_UNITS_H

inline constexpr double kMillimetresPerPoint = 0.35277778f;
inline constexpr double kMillimetresPerInch = 25.4f;

#endif
