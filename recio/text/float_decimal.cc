#include "recio/text/float_decimal.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

namespace recio {
namespace {

// x = M * 2^E with M below 2^24 and E from -149 to 104, so the exact decimal
// of x is M * 5^-E / 10^-E or M * 2^E: at most 112 significant digits
// (2^24 * 5^149 < 10^112).
constexpr int kExactCapacity = 112;

// A non-negative integer as decimal digits, least significant first.
class DigitInteger {
 public:
  explicit DigitInteger(std::uint32_t value) {
    do {
      digits_[size_++] = static_cast<std::uint8_t>(value % 10);
      value /= 10;
    } while (value != 0);
  }

  // Multiplies by base^k, in factors that fit in 32 bits, so that a digit
  // times a factor plus the carry fits in 64 bits.
  void multiply_by_power(std::uint32_t base, int k) {
    const int chunk = base == 2 ? 31 : 13;  // 2^31, 5^13 < 2^32
    while (k > 0) {
      int step = std::min(k, chunk);
      std::uint32_t factor = 1;
      for (int i = 0; i < step; ++i) factor *= base;
      multiply(factor);
      k -= step;
    }
  }

  int size() const { return size_; }
  // The digits, most significant first.
  void write(char* out) const {
    for (int i = 0; i < size_; ++i) {
      out[i] = static_cast<char>('0' + digits_[size_ - 1 - i]);
    }
  }

 private:
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      std::uint64_t product = std::uint64_t{digits_[i]} * factor + carry;
      digits_[i] = static_cast<std::uint8_t>(product % 10);
      carry = product / 10;
    }
    while (carry != 0) {
      assert(size_ < kExactCapacity);
      digits_[size_++] = static_cast<std::uint8_t>(carry % 10);
      carry /= 10;
    }
  }

  std::uint8_t digits_[kExactCapacity];
  int size_ = 0;
};

}  // namespace

Decimal17 decimal17(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xffu;
  const std::uint32_t fraction = bits & 0x7fffffu;
  assert(biased != 0xffu);
  if (biased == 0 && fraction == 0) return Decimal17{};

  const std::uint32_t M = biased == 0 ? fraction : fraction | 0x800000u;
  const int E = biased == 0 ? -149 : static_cast<int>(biased) - 150;
  DigitInteger N(M);
  int shift = 0;  // x = N * 10^-shift
  if (E >= 0) {
    N.multiply_by_power(2, E);
  } else {
    N.multiply_by_power(5, -E);
    shift = -E;
  }
  char exact[kExactCapacity];
  N.write(exact);
  return round_to_17(std::string_view(exact, static_cast<unsigned>(N.size())),
                     N.size() - shift, negative);
}

Decimal17 round_to_17(std::string_view exact, int e, bool negative) {
  assert(!exact.empty() && exact.front() != '0');
  Decimal17 g;
  g.negative = negative;
  g.e = e;
  g.count = static_cast<int>(
      std::min<std::size_t>(exact.size(), Decimal17::kMaxDigits));
  std::copy_n(exact.begin(), g.count, g.digits);
  // Only the 18th digit decides; the digits after it are not looked at.
  if (exact.size() > Decimal17::kMaxDigits &&
      exact[Decimal17::kMaxDigits] >= '5') {
    int i = g.count - 1;
    while (i >= 0 && g.digits[i] == '9') g.digits[i--] = '0';
    if (i >= 0) {
      ++g.digits[i];
    } else {  // 99...9 became 100...0
      g.digits[0] = '1';
      g.count = 1;
      ++g.e;
    }
  }
  while (g.count > 1 && g.digits[g.count - 1] == '0') --g.count;
  return g;
}

}  // namespace recio
