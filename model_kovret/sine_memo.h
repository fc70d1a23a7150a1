// Sines of arguments met before, remembered by value.
//
// The sine is a pure function of its double argument, so a remembered result
// is bit for bit the one numeric::checked_sin would return again. Within a case
// the tables meet the same arguments over and over: PHI and PHI - TH depend
// on the grid angle only through TH rounded to single precision, so of the
// about 110,000 sines of a case of 129 angles only about 34,000 have distinct
// arguments, and a case with the same TET0 as an earlier one meets the same
// arguments again.
//
// An argument whose sine fails ends the run inside checked_sin and is never
// remembered, so a failing sine is still called at the same point; a sine
// that is skipped would have succeeded, as it did before.
#ifndef MODEL_KOVRET_SINE_MEMO_H_
#define MODEL_KOVRET_SINE_MEMO_H_

#include <array>
#include <bit>
#include <cstdint>

#include "numeric/checked_math.h"

namespace model_kovret {

class SineMemo {
 public:
  double sin(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    // Fibonacci hashing: arguments that differ only in their last bits land
    // far apart.
    Entry& e = entries_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kLogSize)];
    if (e.bits != bits) {
      e.value = numeric::checked_sin(x);
      e.bits = bits;
    }
    return e.value;
  }

 private:
  static constexpr int kLogSize = 15;  // 512 KiB, direct-mapped

  // A zero entry is valid as it stands: sin(+0.0) is +0.0.
  struct Entry {
    std::uint64_t bits = 0;
    double value = 0.0;
  };
  std::array<Entry, std::size_t{1} << kLogSize> entries_{};
};

}  // namespace model_kovret

#endif  // MODEL_KOVRET_SINE_MEMO_H_
