// The free-form reader on arbitrary bytes: it always ends, every read takes
// at least one byte, what it stores is finite, a failed system read is never
// taken for the end of the data, and a whole token converts to the value a
// separate reading of the grammar and the C library give.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "recio/memory/string_record_source.h"
#include "recio/text/free_form_reader.h"
#include "recio/text/real_conversion.h"

namespace {

using recio::ReadStatus;

constexpr int kTargets = 5;

// Ok, or a READ failure of the failure table.
bool known(const ReadStatus& s) {
  if (s.ok()) return true;
  for (const recio::Failure& failure : recio::all_failures()) {
    if (s == failure && failure.reported_by(recio::Statement::read)) {
      return true;
    }
  }
  return false;
}

// Reads five values after five values, as cases follow each other in a
// control file, until a read fails; returns that failure.
ReadStatus read_all(recio::StringRecordSource& source) {
  float values[kTargets] = {};
  float* const targets[kTargets] = {&values[0], &values[1], &values[2],
                                    &values[3], &values[4]};
  for (;;) {
    std::size_t before = source.position();
    ReadStatus status = recio::read_free_form(source, targets);
    fuzz::check(known(status), "an unknown read status", status.number);
    for (float v : values) fuzz::check(std::isfinite(v), "a value not finite");
    if (!status.ok()) return status;
    fuzz::check(source.position() > before, "a read that took no byte");
  }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

// The token in C syntax, or false when it is no real constant: an optional
// sign, digits with at most one point (one digit at least), then optionally
// E, e, D or d with an optional sign and digits, or a sign and digits.
bool c_syntax(std::string_view t, std::string& c, std::string& digits) {
  std::size_t i = 0;
  if (i < t.size() && is_sign(t[i])) c += t[i++];
  bool point = false;
  for (; i < t.size() && (is_digit(t[i]) || (t[i] == '.' && !point)); ++i) {
    if (t[i] == '.') {
      point = true;
    } else {
      digits += t[i];
    }
    c += t[i];
  }
  if (digits.empty()) return false;
  if (i == t.size()) return true;
  if (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd') {
    ++i;
  } else if (!is_sign(t[i])) {
    return false;
  }
  c += 'e';
  if (i < t.size() && is_sign(t[i])) c += t[i++];
  std::size_t first = i;
  for (; i < t.size() && is_digit(t[i]); ++i) c += t[i];
  return i > first && i == t.size();
}

// The significant digits (from the first one not zero) hold nothing but
// zeros beyond the 25th, so the reader's cut there changes nothing.
bool value_digits_only(const std::string& digits) {
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return true;
  std::size_t rest = first + 25;
  return rest >= digits.size() ||
         digits.find_first_not_of('0', rest) == std::string::npos;
}

void check_conversion(std::string_view token) {
  std::string c, digits;
  float value = 7.0f;
  ReadStatus status = recio::convert_real(token, value);
  if (!c_syntax(token, c, digits)) {
    fuzz::check(status == recio::kInvalidReal, "a non-number accepted", token);
    fuzz::check(value == 7.0f, "a refused token changed its target", token);
    return;
  }
  if (!value_digits_only(digits)) return;
  double d = std::strtod(c.c_str(), nullptr);
  bool zero_digits = digits.find_first_not_of('0') == std::string::npos;
  if (d == 0.0 && !zero_digits) {
    fuzz::check(status == recio::kRealUnderflow, "no underflow", token);
  } else if (std::fabs(d) > 0x1.fffffe0000001p+127) {
    fuzz::check(status == recio::kRealOverflow, "no overflow", token);
  } else {
    fuzz::check(status.ok(), "a number refused", token);
    // Nearest double, then nearest float: the two roundings of the reader.
    float expected = static_cast<float>(d);
    fuzz::check(
        value == expected && std::signbit(value) == std::signbit(expected),
        "a value other than strtod's rounded to float", token);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  recio::StringRecordSource whole(bytes);
  read_all(whole);
  // The same bytes with the system refusing to read from the middle on.
  recio::StringRecordSource failing(bytes, size / 2);
  ReadStatus status = read_all(failing);
  fuzz::check(status != recio::kEndOfFileEncountered,
              "a failed read taken for the end of the data");
  if (size <= 300) check_conversion(bytes);
  return 0;
}
