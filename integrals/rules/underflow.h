// Where an average of transmissions leaves double precision: each path is
// attenuated by exp(-e) with e its optical length.
#ifndef INTEGRALS_RULES_UNDERFLOW_H_
#define INTEGRALS_RULES_UNDERFLOW_H_

namespace integrals {

// Transmissions below exp(-708), the least normal double, lose their digits
// to the subnormal numbers.
inline constexpr double kLeastNormalExponent = 708.0;
// An average of transmissions all below exp(-745.2) = 2^-1075, half the
// least subnormal double, rounds to 0: 0 is then its exact value.
inline constexpr double kVanishingExponent = 745.2;

}  // namespace integrals

#endif  // INTEGRALS_RULES_UNDERFLOW_H_
