#include "recio/text/fixed_field.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace recio {
namespace {

// A single-precision value has no more than 7 significant decimal digits
// worth showing; the field writes 0 in every place beyond them.
constexpr int kShownDigits = 7;

// The string 1 one place higher: what a carry out of the first digit leaves.
void carry_out(Decimal17& g) {
  g.digits[0] = '1';
  g.count = 1;
  ++g.e;
}

// Rounds g to its first m digits by digit m+1 alone (5 or more rounds up).
// Returns false when nothing but zeros is left, which only happens for m = 0
// with a first digit below 5.
bool round_to_places(Decimal17& g, int m) {
  if (m == 0) {
    if (g.digits[0] < '5') return false;
    carry_out(g);
    return true;
  }
  if (g.count > m && g.digits[m] >= '5') {
    int i = m - 1;
    while (i >= 0 && g.digits[i] == '9') --i;
    if (i < 0) {
      carry_out(g);
      return true;
    }
    ++g.digits[i];
    m = i + 1;  // the nines after digit i became zeros: drop them
  }
  g.count = std::min(g.count, m);
  return true;
}

// Digit i of 0.g1 g2 ... (i = 0 for g1); 0 outside the digit string.
char digit_at(const Decimal17& g, std::int64_t i) {
  return i >= 0 && i < g.count ? g.digits[i] : '0';
}

// The text of a value rounded to zero: no sign, no digit before the point
// unless there is none after it either.
std::string zero_field(int w, int d) {
  const std::int64_t length = d == 0 ? 2 : std::int64_t{d} + 1;
  if (length > w) return std::string(static_cast<std::size_t>(w), '*');
  std::string text(static_cast<std::size_t>(w - length), ' ');
  if (d == 0) return text + "0.";
  return text + '.' + std::string(static_cast<std::size_t>(d), '0');
}

}  // namespace

std::string fixed_field(float x, int w, int d) {
  return fixed_field(decimal17(x), w, d);
}

std::string fixed_field(const Decimal17& digits, int w, int d) {
  assert(w >= 0 && d >= 0);
  Decimal17 g = digits;
  // The places shown from the first digit on; 64 bits since d is any int.
  const std::int64_t n = std::int64_t{g.e} + d;
  if (g.is_zero() || n < 0) return zero_field(w, d);
  const int m = static_cast<int>(std::min<std::int64_t>(kShownDigits, n));
  if (!round_to_places(g, m)) return zero_field(w, d);

  const std::int64_t integer_places = std::max(g.e, 0);
  const std::int64_t length = (g.negative ? 1 : 0) + integer_places + 1 + d;
  if (length > w) return std::string(static_cast<std::size_t>(w), '*');
  std::string text(static_cast<std::size_t>(w - length), ' ');
  if (g.negative) text += '-';
  for (std::int64_t i = 0; i < integer_places; ++i) text += digit_at(g, i);
  text += '.';
  // Place j after the point holds digit e + j: with e negative the first -e
  // places come before g1 and are zeros.
  for (std::int64_t j = 0; j < d; ++j) text += digit_at(g, g.e + j);
  return text;
}

}  // namespace recio
