// The fixed-point field Fw.d on arbitrary single-precision bit patterns, for
// the fields of the programs (F7.4 and F10.8) and for a w and d taken from
// the input. The text is checked against a separate working of the rule from
// the exact decimal digits that the C library prints, and read back: it is w
// asterisks exactly when the rounded value does not fit, and otherwise a
// number within half a unit of its last place of x.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "recio/text/fixed_field.h"

namespace {

constexpr int kShownDigits = 7;

struct Digits {
  std::string g;       // significant digits, the first not zero
  std::int64_t e = 0;  // |x| = 0.g * 10^e
};

// The exact decimal value of |x| (a float has at most 112 significant
// digits, all of which "%.150e" prints).
Digits exact_digits(float x) {
  char text[200];
  std::snprintf(text, sizeof text, "%.150e", std::fabs(static_cast<double>(x)));
  const char* exponent = std::strchr(text, 'e');
  const char* fraction = text + 2;
  Digits d;
  d.g = text[0];
  d.g.append(fraction, exponent);
  d.g.erase(d.g.find_last_not_of('0') + 1);
  d.e = std::atoi(exponent + 1) + 1;
  return d;
}

// Rounds to m digits (m >= 0), half up by the first digit dropped; a carry out
// of the first digit gives "1" one place higher. Returns false when nothing
// is left but zero.
bool round_digits(Digits& d, std::int64_t m, bool up) {
  if (!up) {
    d.g.resize(
        static_cast<std::size_t>(std::min<std::int64_t>(m, std::ssize(d.g))));
    return !d.g.empty();
  }
  d.g.resize(static_cast<std::size_t>(m));
  std::int64_t i = m - 1;
  while (i >= 0 && d.g[static_cast<std::size_t>(i)] == '9') --i;
  if (i < 0) {
    d.g = "1";
    ++d.e;
    return true;
  }
  ++d.g[static_cast<std::size_t>(i)];
  d.g.resize(static_cast<std::size_t>(i + 1));
  return true;
}

std::string zero_text(int w, int d) {
  std::string text =
      d == 0 ? "0." : "." + std::string(static_cast<std::size_t>(d), '0');
  if (std::ssize(text) > w)
    return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// The field of x, its digits rounded up or down at the first place dropped.
std::string field_of(float x, int w, int d, Digits digits, bool up) {
  if (x == 0.0f) return zero_text(w, d);
  const std::int64_t n = digits.e + d;
  if (n < 0) return zero_text(w, d);
  const std::int64_t m = std::min<std::int64_t>(kShownDigits, n);
  if (!round_digits(digits, m, up)) return zero_text(w, d);
  std::string text = x < 0.0f ? "-" : "";
  auto digit = [&](std::int64_t i) {
    return i >= 0 && i < std::ssize(digits.g)
               ? digits.g[static_cast<std::size_t>(i)]
               : '0';
  };
  for (std::int64_t i = 0; i < digits.e; ++i) text += digit(i);
  text += '.';
  for (std::int64_t j = 0; j < d; ++j) text += digit(digits.e + j);
  if (std::ssize(text) > w)
    return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// Where the first dropped digit is a 4 followed by nines up to the 17th
// digit and an 18th digit of 5 or more, the rounding to 17 digits that comes
// first turns the 4 into a 5: either direction is then the rule's.
bool near_a_tie(const Digits& digits, std::int64_t first_dropped) {
  const std::string& g = digits.g;
  if (first_dropped < 0 || first_dropped >= 17 || std::ssize(g) <= 17)
    return false;
  if (g[static_cast<std::size_t>(first_dropped)] != '4' || g[17] < '5')
    return false;
  for (std::int64_t i = first_dropped + 1; i < 17; ++i) {
    if (g[static_cast<std::size_t>(i)] != '9') return false;
  }
  return true;
}

bool is_rounded_up(const Digits& digits, std::int64_t first_dropped) {
  return first_dropped >= 0 && first_dropped < std::ssize(digits.g) &&
         digits.g[static_cast<std::size_t>(first_dropped)] >= '5';
}

void check_field(float x, int w, int d) {
  const std::string text = recio::fixed_field(x, w, d);
  fuzz::check(std::ssize(text) == w, "a field of another width", text);
  const Digits digits = exact_digits(x);
  const std::int64_t first_dropped =
      std::min<std::int64_t>(kShownDigits, digits.e + d);
  const bool up = is_rounded_up(digits, first_dropped);
  bool rule = text == field_of(x, w, d, digits, up);
  if (!rule && near_a_tie(digits, first_dropped)) {
    rule = text == field_of(x, w, d, digits, !up);
  }
  fuzz::check(rule, "a field the rule does not give", text);
  // No number fits in no place at all: F0.d is always an asterisk field.
  if (text == std::string(static_cast<std::size_t>(w), '*')) return;

  // Read back: within half a unit of the last place shown, which is 10^-d
  // or the seventh significant digit, whichever is higher (a tie such as
  // 16.03125 in F7.4 is exactly half a unit away); a little more for the
  // rounding to 17 digits that comes first and for the double that strtod
  // gives for the text.
  char* end = nullptr;
  const double r = std::strtod(text.c_str(), &end);
  fuzz::check(*end == '\0', "a field that is no number", text);
  const double place = std::pow(
      10.0,
      static_cast<double>(std::max<std::int64_t>(-d, digits.e - kShownDigits)));
  const double error = std::fabs(r - static_cast<double>(x));
  const double slack = (std::fabs(static_cast<double>(x)) + place) * 1e-15;
  fuzz::check(error <= place / 2 + slack,
              "a field more than half a unit from the value", text);
  fuzz::check(r != 0.0 || text.find('-') == std::string::npos,
              "a minus sign on zero", text);
  fuzz::check(r == 0.0 || (text.find('-') != std::string::npos) == (x < 0.0f),
              "a wrong sign", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::uint8_t bytes[6] = {};
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  std::uint32_t bits = 0;
  std::memcpy(&bits, bytes, 4);
  const float x = std::bit_cast<float>(bits);
  // The arithmetic fails before a value that is not finite reaches a field.
  if (!std::isfinite(x)) return 0;
  check_field(x, 7, 4);
  check_field(x, 10, 8);
  check_field(x, bytes[4] % 48, bytes[5] % 40);
  return 0;
}
