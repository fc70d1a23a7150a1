// The arithmetic conventions of the model that the record layer does not
// already provide: stored singles entering a double expression, and 32-bit
// integer sums that wrap around as on the original machine (which signed C++
// arithmetic must not do, so they are formed on unsigned values).
#ifndef MODEL_KOVREN_ARITHMETIC_H_
#define MODEL_KOVREN_ARITHMETIC_H_

#include <cstdint>

namespace model_kovren {

// A stored single as an operand of a double expression (exact).
inline double wide(float x) { return static_cast<double>(x); }

inline std::int32_t add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                   static_cast<std::uint32_t>(b));
}

inline std::int32_t subtract32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) -
                                   static_cast<std::uint32_t>(b));
}

}  // namespace model_kovren

#endif  // MODEL_KOVREN_ARITHMETIC_H_
