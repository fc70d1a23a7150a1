// The two ways the model carries out the operations of an evaluation, as
// template arguments of one text of the evaluation.
//
// Checked: every sine, square root, exponential and store is checked where it
// stands, and the first failing operation ends the run with its report.
//
// Unchecked: nothing is checked on the way; a root of a negative number
// gives NaN, an exponential or a store beyond the range an infinity, and
// nothing traps. The values are the same doubles and floats as the checked
// ones, since the checks never change a value. Either the caller knows that
// no operation can fail, or a NaN or an infinity, once met, reaches a stored
// result that the caller tests afterwards; when one is off, the caller
// reruns the same steps checked, and they end the run at the first failing
// operation, in the plain order, with the plain report.
#ifndef MODEL_KOVREN_STEP_CHECKS_H_
#define MODEL_KOVREN_STEP_CHECKS_H_

#include <bit>
#include <cstdint>

#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"

namespace model_kovren {

struct CheckedSteps {
  static double sin(double x) { return numeric::checked_sin(x); }
  static double sqrt(double x) { return numeric::checked_sqrt(x); }
  static double exp(double x) { return numeric::checked_exp(x); }
  static float store(double x) { return numeric::to_single(x); }

  // The stored value(), where `meets`; otherwise 0, and value() is not
  // evaluated at all (its root could fail).
  template <typename Value>
  static float where(bool meets, Value value) {
    return meets ? store(value()) : 0.0f;
  }
};

struct UncheckedSteps {
  // A sine's total loss leaves no mark: only for arguments known below 2^63.
  static double sin(double x) { return numeric::unchecked_sin(x); }
  static double sqrt(double x) { return numeric::unchecked_sqrt(x); }
  static double exp(double x) { return numeric::unchecked_exp(x); }
  static float store(double x) { return static_cast<float>(x); }

  // value() is evaluated everywhere, so that a loop of these is straight
  // code; where it is not kept, a NaN of it goes nowhere. The choice is made
  // on the bits (+0 has none set), which the compiler cannot turn back into
  // a branch around value().
  template <typename Value>
  static float where(bool meets, Value value) {
    const auto kept = std::bit_cast<std::uint32_t>(store(value()));
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(meets);
    return std::bit_cast<float>(kept & mask);
  }
};

// 1 when a stored value is an infinity or NaN (all its exponent bits set),
// else 0: an integer, so that a loop over a table ORs these in integer lanes.
inline std::uint32_t off_bits(float x) {
  constexpr std::uint32_t kExponent = 0x7f800000u;
  return (std::bit_cast<std::uint32_t>(x) & kExponent) == kExponent ? 1u : 0u;
}

}  // namespace model_kovren

#endif  // MODEL_KOVREN_STEP_CHECKS_H_
