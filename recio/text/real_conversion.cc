#include "recio/text/real_conversion.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace recio {
namespace {

constexpr int kValueDigits = 25;

// An exponent beyond any double's range in either direction. Clamping the
// written exponent there keeps every sum below far from int64 overflow while
// leaving the result (zero or too large) the same.
constexpr std::int64_t kExponentClamp = 1'000'000'000;

// The largest finite float plus a hair: the largest magnitude accepted.
constexpr double kLargestAccepted = 0x1.fffffe0000001p+127;

// A real constant taken apart: value = (digits as an integer) * 10^scale.
struct Decimal {
  bool negative = false;
  char digits[kValueDigits] = {};
  int count = 0;  // kept significant digits; 0 for a zero value
  std::int64_t scale = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Leading zeros are no significant digits; in the fraction they still move
// the point. Digits past the 25th are dropped, but in the integer part each
// of them still multiplies the value by ten.
void add_digit(Decimal& x, char c, bool after_point) {
  if (c == '0' && x.count == 0) {
    if (after_point) --x.scale;
    return;
  }
  if (x.count < kValueDigits) {
    x.digits[x.count++] = c;
    if (after_point) --x.scale;
  } else if (!after_point) {
    ++x.scale;
  }
}

// The sign, digits and point; returns the index after them, or 0 when the
// token has no digit there.
std::size_t parse_mantissa(std::string_view t, Decimal& x) {
  std::size_t i = 0;
  if (i < t.size() && is_sign(t[i])) x.negative = t[i++] == '-';
  bool after_point = false;
  bool any_digit = false;
  for (; i < t.size(); ++i) {
    if (t[i] == '.' && !after_point) {
      after_point = true;
    } else if (is_digit(t[i])) {
      add_digit(x, t[i], after_point);
      any_digit = true;
    } else {
      break;
    }
  }
  return any_digit ? i : 0;
}

// The exponent from index i to the end of the token, clamped; false when the
// rest of the token is not an exponent.
bool parse_exponent(std::string_view t, std::size_t i, std::int64_t& exponent) {
  if (i < t.size() && is_exponent_letter(t[i])) {
    ++i;
  } else if (!(i < t.size() && is_sign(t[i]))) {
    return false;
  }
  bool negative = false;
  if (i < t.size() && is_sign(t[i])) negative = t[i++] == '-';
  if (i == t.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < t.size(); ++i) {
    if (!is_digit(t[i])) return false;
    if (magnitude < kExponentClamp) magnitude = magnitude * 10 + (t[i] - '0');
  }
  exponent = negative ? -magnitude : magnitude;
  return true;
}

// The double nearest to digits * 10^scale, correctly rounded by the C
// library from a text without a decimal point, so no locale can change it.
double nearest_double(const Decimal& x) {
  char text[kValueDigits + 24];
  char* end = text;
  for (int k = 0; k < x.count; ++k) *end++ = x.digits[k];
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text - 1, x.scale).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace

ReadStatus convert_real(std::string_view token, float& value) {
  Decimal x;
  std::size_t i = parse_mantissa(token, x);
  if (i == 0) return kInvalidReal;
  std::int64_t exponent = 0;
  if (i < token.size() && !parse_exponent(token, i, exponent)) {
    return kInvalidReal;
  }
  if (x.count == 0) {
    value = x.negative ? -0.0f : 0.0f;
    return kReadOk;
  }
  x.scale += exponent;
  double magnitude = nearest_double(x);
  if (magnitude == 0.0) return kRealUnderflow;
  if (magnitude > kLargestAccepted) return kRealOverflow;
  // Second rounding, double to float; the magnitude check above keeps it
  // finite: at most the largest float.
  value = static_cast<float>(x.negative ? -magnitude : magnitude);
  return kReadOk;
}

}  // namespace recio
