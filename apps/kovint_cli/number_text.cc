#include "apps/kovint_cli/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kovint {

namespace {

__extension__ using Wide = unsigned __int128;

constexpr int kDigits = 12;
constexpr std::uint64_t kLeast = 100'000'000'000;     // 10^(kDigits - 1)
constexpr std::uint64_t kBeyond = 1'000'000'000'000;  // 10^kDigits
// The decimal exponents X written here. |x| 10^p, p = 11 - X, is
// m 5^p 2^(e + p) for |x| = m 2^e, and p <= 27 keeps 5^p below 2^63, m 5^p
// within 128 bits. The numbers outside (0, the tiniest averages and
// errors, infinities) go to the general formatter.
constexpr int kLowestExponent = -16;
constexpr int kHighestExponent = kDigits - 1;

constexpr std::array<std::uint64_t, kHighestExponent - kLowestExponent + 1>
powers_of_five() {
  std::array<std::uint64_t, kHighestExponent - kLowestExponent + 1> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = 5 * p[i - 1];
  return p;
}
constexpr auto kFive = powers_of_five();

// |x| 10^p: its integer part, and how the rest compares with one half.
struct Scaled {
  std::uint64_t whole = 0;
  int rest = -1;  // -1 below one half, 0 at it, 1 above
};

// For |x| = m 2^e and p in [0, 27], exactly.
Scaled scaled(std::uint64_t m, int e, int p) {
  const Wide a = static_cast<Wide>(m) * kFive[static_cast<std::size_t>(p)];
  const int shift = -(e + p);
  if (shift <= 0) return {static_cast<std::uint64_t>(a << -shift), -1};
  const Wide whole = a >> shift;
  const Wide rest = a - (whole << shift);
  const Wide half = static_cast<Wide>(1) << (shift - 1);
  return {static_cast<std::uint64_t>(whole),
          rest < half ? -1 : (rest == half ? 0 : 1)};
}

// |x| rounded to twelve significant digits: n 10^(exponent - 11), n in
// [10^11, 10^12).
struct Digits {
  std::uint64_t n = 0;
  int exponent = 0;
};

std::optional<Digits> twelve_digits(double magnitude) {
  if (!(magnitude >= 1e-16 && magnitude < 1e12)) return std::nullopt;
  // A normal double: m = 2^52 + its fraction bits, e = its exponent field
  // less the bias and 52.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto field = static_cast<int>(bits >> 52);
  const std::uint64_t m =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = field - 1075;
  // Near floor(log10(2^(field - 1023))), 78913 / 2^18 being near log10(2):
  // within one of the decimal exponent, which the integer part of the
  // scaled value then tells.
  int exponent = ((field - 1023) * 78913) >> 18;
  while (exponent >= kLowestExponent && exponent <= kHighestExponent) {
    const Scaled s = scaled(m, e, kHighestExponent - exponent);
    if (s.whole >= kBeyond) {
      ++exponent;
    } else if (s.whole < kLeast) {
      --exponent;
    } else {
      std::uint64_t n = s.whole;
      if (s.rest > 0 || (s.rest == 0 && n % 2 == 1)) ++n;
      if (n == kBeyond) return Digits{kLeast, exponent + 1};
      return Digits{n, exponent};
    }
  }
  return std::nullopt;
}

// The characters of the number, into `out`; their end.
char* digits_text(char* out, bool negative, const Digits& d) {
  std::array<char, kDigits> digits{};
  std::uint64_t n = d.n;
  for (std::size_t i = kDigits; i-- > 0;) {
    digits[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  std::size_t kept = kDigits;
  while (kept > 1 && digits[kept - 1] == '0') --kept;
  const auto copy = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) *out++ = digits[i];
  };
  if (negative) *out++ = '-';
  const int x = d.exponent;
  if (x < -4 || x >= kDigits) {
    *out++ = digits[0];
    if (kept > 1) {
      *out++ = '.';
      copy(1, kept);
    }
    // Two digits at least, and within the range here at most.
    const int a = x < 0 ? -x : x;
    *out++ = 'e';
    *out++ = x < 0 ? '-' : '+';
    *out++ = static_cast<char>('0' + a / 10);
    *out++ = static_cast<char>('0' + a % 10);
  } else if (x >= 0) {
    const auto whole = static_cast<std::size_t>(x) + 1;
    copy(0, whole);
    if (kept > whole) {
      *out++ = '.';
      copy(whole, kept);
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > x; --i) *out++ = '0';
    copy(0, kept);
  }
  return out;
}

}  // namespace

void append_number(std::string& s, double x) {
  if (std::isnan(x)) {
    s += "nan";
    return;
  }
  char buf[32];
  if (const std::optional<Digits> d = twelve_digits(std::fabs(x))) {
    s.append(buf, digits_text(buf, std::signbit(x), *d));
    return;
  }
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 12);
  s.append(buf, r.ptr);
}

}  // namespace kovint
