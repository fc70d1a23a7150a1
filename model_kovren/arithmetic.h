// The integer arithmetic of the model that numeric/ does not provide: 32-bit
// sums that wrap around as on the original machine (which signed C++
// arithmetic must not do, so they are formed on unsigned values). A stored
// single enters a double expression as double{x}.
#ifndef MODEL_KOVREN_ARITHMETIC_H_
#define MODEL_KOVREN_ARITHMETIC_H_

#include <cstdint>

namespace model_kovren {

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
