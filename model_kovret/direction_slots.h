// Directions of different bins that share their direction angle.
//
// PHI(J,IR) = ((J - 0.5)·PI)/(3·IR) + (TH - PI·0.5). The product (J - 0.5)·PI
// is exact in double (PI has 24 significant bits, J - 0.5 at most 7), so the
// first term is the correctly rounded value of PI·(2J - 1)/(6·IR): it depends
// on the fraction (2J - 1)/(6·IR) of the half turn alone, not on how that
// fraction is written. Directions whose fractions are equal, such as J = 1 of
// bin 1 and J = 2 of bin 3, therefore get the same PHI bit for bit at every
// angle, and with it the same sines S1, S2 and sin(PHI - TH). Of the 630
// directions of bins 1..20, 519 fractions are distinct (285 of the 360
// directions of bins 1..15).
#ifndef MODEL_KOVRET_DIRECTION_SLOTS_H_
#define MODEL_KOVRET_DIRECTION_SLOTS_H_

#include <array>
#include <cstdint>
#include <numeric>

#include "model_kovret/path_tables.h"

namespace model_kovret {

// Where direction (J, IR) keeps its sines, and whether it is the first
// direction in loop order (bins upward, directions upward) with that slot.
struct DirectionSlot {
  std::uint16_t slot = 0;
  bool first = false;
};

struct DirectionSlots {
  std::array<std::array<DirectionSlot, kDirections>, kBins> of{};
  int count = 0;
};

inline constexpr DirectionSlots kDirectionSlots = [] {
  // A fraction in lowest terms has a denominator dividing 6·IR <= 120.
  constexpr int kDenominators = 6 * kBins + 1;
  std::array<std::array<int, kDenominators>, kDenominators> slot_of{};
  DirectionSlots slots;
  for (int IR = 1; IR <= kBins; ++IR) {
    for (int J = 1; J <= 3 * IR; ++J) {
      const int g = std::gcd(2 * J - 1, 6 * IR);
      int& slot = slot_of[static_cast<std::size_t>(6 * IR / g)]
                         [static_cast<std::size_t>((2 * J - 1) / g)];
      DirectionSlot& where = slots.of[static_cast<std::size_t>(IR - 1)]
                                     [static_cast<std::size_t>(J - 1)];
      where.first = slot == 0;
      if (where.first) slot = ++slots.count;
      where.slot = static_cast<std::uint16_t>(slot - 1);
    }
  }
  return slots;
}();

inline constexpr int kSlots = kDirectionSlots.count;
static_assert(kSlots == 519);
static_assert(kDirectionSlots.of[0][0].slot == 0 &&
              kDirectionSlots.of[0][0].first);

}  // namespace model_kovret

#endif  // MODEL_KOVRET_DIRECTION_SLOTS_H_
