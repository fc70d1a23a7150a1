/*
 * Turns the words after the program name into a Request, or into one line naming the first problem
 * found. split_words sorts the words into options and positional words. parse_command then reads
 * --rtol and picks a form: with no --layer it reads the four numbers R1 R2 STS STC, otherwise it
 * reads the stack of layers with its beam and elevation. Each reader fills the request as it goes
 * and returns an empty string on success. The first non-empty string stops parsing, and the caller
 * must then ignore the request. The angles come from an optional FROM:TO:STEP word, or default to
 * 0:180:1.
 */
#include "apps/kovint_cli/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kovint {

namespace {

// Appended to the messages for too few or too many positional words and for an unknown option.
constexpr std::string_view kUsage =
    "usage: kovint [--rtol X] R1 R2 STS STC [FROM:TO:STEP], or kovint "
    "[--rtol X] [--beam WIDTH[:CENTRE]] [--elevation DEGREES] "
    "--layer R:MU[:MU_OUT] [--layer R:MU[:MU_OUT]]... [FROM:TO:STEP]";

// Steps that land on TO up to rounding of (TO - FROM) / STEP still count.
constexpr double kStepSlack = 1e-9;

// Wraps the text in single quotes as it stands, with no escaping, so that an empty or blank word
// still shows in a message.
std::string quoted(std::string_view text) {
  std::string q;
  q.reserve(text.size() + 2);
  q += '\'';
  q += text;
  q += '\'';
  return q;
}

// Whether a decimal has a digit other than 0 before its exponent.
bool nonzero_digits(std::string_view text) {
  // The scan stops at the exponent, so "0e5" has no such digit while "1e-400" has one; signs and
  // the point never count.
  for (char c : text) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// Returns an empty string when the text is usable and puts its value in x. Otherwise it returns a
// message that starts with `name`.
std::string number_problem(std::string_view name, std::string_view text,
                           double& x) {
  if (!parse_number(text, x)) {
    return std::string(name) + " must be a finite decimal number (got " +
           quoted(text) + ")";
  }
  // parse_number reads a decimal below the smallest subnormal as 0. Here that is refused whenever
  // the text has a nonzero digit, so "1e-400" is rejected while "0", "-0" and "0e5" pass. A
  // subnormal such as "1e-310" is not 0 and passes.
  if (x == 0.0 && nonzero_digits(text)) {
    return std::string(name) + " is too small for double precision (got " +
           quoted(text) + ")";
  }
  return "";
}

// Splits text at its colons into 2 .. most numbers named by `names`.
std::string parse_fields(std::string_view option, std::string_view text,
                         std::span<const char* const> names, std::size_t least,
                         std::vector<double>& out) {
  std::vector<std::string_view> fields;
  // A text with no colon gives one field, and an empty text gives one empty field. A trailing
  // colon, as in "1:", gives a last empty field, which then fails as a number.
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    // When colon is npos, colon - start is huge and substr clamps it to the rest of the text.
    fields.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  // The form names the required fields and brackets the optional ones. With least 2 and R, MU,
  // MU_OUT it is "R:MU[:MU_OUT]"; with least 1 and WIDTH, CENTRE it is "WIDTH[:CENTRE]".
  if (fields.size() < least || fields.size() > names.size()) {
    std::string form = names[0];
    for (std::size_t i = 1; i < names.size(); ++i) {
      form += i < least ? ":" : "[:";
      form += names[i];
      if (i >= least) form += "]";
    }
    return std::string(option) + " takes " + form + " (got " + quoted(text) +
           ")";
  }
  // out holds exactly as many values as there were fields, which is how callers tell whether an
  // optional field was given.
  out.assign(fields.size(), 0.0);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string p = number_problem(names[i], fields[i], out[i]);
    if (!p.empty()) return std::string(option) + ": " + p;
  }
  return "";
}

std::string parse_layer(std::string_view text, integrals::Layer& layer) {
  static constexpr const char* kNames[] = {"R", "MU", "MU_OUT"};
  std::vector<double> v;
  std::string p = parse_fields("--layer", text, kNames, 2, v);
  // The layer is set only when every field parsed. A missing MU_OUT takes the value of MU.
  if (p.empty()) layer = {v[0], v[1], v.size() > 2 ? v[2] : v[1]};
  return p;
}

std::string parse_beam(std::string_view text, integrals::Beam& beam) {
  static constexpr const char* kNames[] = {"WIDTH", "CENTRE"};
  std::vector<double> v;
  std::string p = parse_fields("--beam", text, kNames, 1, v);
  // A missing CENTRE is 0.
  if (p.empty()) beam = {v[0], v.size() > 1 ? v[1] : 0.0};
  return p;
}

std::string parse_range(std::string_view text, std::vector<double>& angles) {
  const std::size_t c1 = text.find(':');
  // c2 stays npos when there is no first colon, so "0:180" and "180" both fail the test below.
  const std::size_t c2 =
      c1 == std::string_view::npos ? c1 : text.find(':', c1 + 1);
  // Exactly two colons are needed: "0:180:1:2" fails because a third colon is found after c2.
  if (c2 == std::string_view::npos ||
      text.find(':', c2 + 1) != std::string_view::npos) {
    return "the angles must be given as FROM:TO:STEP (got " + quoted(text) +
           ")";
  }
  double from = 0.0, to = 0.0, step = 0.0;
  // The braced list reads all three numbers first, left to right; the loop then returns the first
  // problem in the order FROM, TO, STEP.
  for (std::string p :
       {number_problem("FROM", text.substr(0, c1), from),
        number_problem("TO", text.substr(c1 + 1, c2 - c1 - 1), to),
        number_problem("STEP", text.substr(c2 + 1), step)}) {
    if (!p.empty()) return p;
  }
  return angle_range(from, to, step, angles);
}

}  // namespace

bool parse_number(std::string_view text, double& x) {
  // from_chars takes no leading '+', so one is stripped here. A sign after it is refused, since
  // from_chars would still accept "-1" and "+-1" would read as -1.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) return false;
  }
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), x);
  // The number must use the whole text: "1 ", "1,5", "2abc" and "0x10" (read as 0, stopping at
  // 'x') all fail here.
  if (end != text.data() + text.size()) return false;
  // A decimal closer to 0 than the smallest subnormal is 0 (or the nearest
  // subnormal) to strtod; from_chars only calls it out of range, as it
  // does a decimal beyond the largest double, which strtod makes infinite.
  if (ec == std::errc::result_out_of_range) {
    x = std::strtod(std::string(text).c_str(), nullptr);
  } else if (ec != std::errc()) {
    return false;
  }
  // The text "inf", "nan" and an overflow turned infinite by strtod all fail here.
  return std::isfinite(x);
}

std::string angle_range(double from, double to, double step,
                        std::vector<double>& angles) {
  char buf[160];
  // Written as a negation so that a NaN step is refused as well.
  if (!(step > 0.0)) {
    std::snprintf(buf, sizeof buf, "STEP must be greater than 0 (got %.17g)",
                  step);
    return buf;
  }
  if (to < from) {
    std::snprintf(buf, sizeof buf,
                  "TO must not be less than FROM (got FROM = %.17g, TO = "
                  "%.17g)",
                  from, to);
    return buf;
  }
  // In doubles: the quotient may be far beyond any integer type.
  const double count = std::floor((to - from) / step + kStepSlack) + 1.0;
  // The negation also refuses a count that is infinite or NaN, as when -1e308:1e308:1e-300
  // overflows TO - FROM.
  if (!(count <= static_cast<double>(integrals::kMaxAngles))) {
    std::snprintf(buf, sizeof buf,
                  "at most %zu angles are allowed (FROM:TO:STEP gives %.17g)",
                  integrals::kMaxAngles, count);
    return buf;
  }
  const auto n = static_cast<std::size_t>(count);
  // The vector is cleared only once the range is known to be valid, so a refused range leaves it
  // untouched.
  angles.clear();
  for (std::size_t k = 0; k < n; ++k) {
    // Each angle is computed from FROM as from + k * step rather than by adding STEP repeatedly,
    // so rounding does not build up. The last angle can still differ from TO by rounding.
    angles.push_back(from + static_cast<double>(k) * step);
  }
  return "";
}

namespace {

// The options and the positional arguments, before either form is read.
struct Words {
  std::vector<std::string_view> positional;
  std::optional<std::string_view> rtol, beam, elevation;
  std::vector<std::string_view> layers;
};

std::string split_words(std::span<const std::string_view> args, Words& w) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // --rtol, --beam and --elevation each have one slot that may be filled once. A nullptr here
    // marks --layer, which may repeat, or a word that is not one of these options.
    std::optional<std::string_view>* once = a == "--rtol"        ? &w.rtol
                                            : a == "--beam"      ? &w.beam
                                            : a == "--elevation" ? &w.elevation
                                                                 : nullptr;
    if (once != nullptr || a == "--layer") {
      if (i + 1 == args.size()) return std::string(a) + " needs a value";
      // The next word is taken as the value whatever it looks like, so "--rtol --beam" gives
      // --rtol the value "--beam".
      const std::string_view value = args[++i];
      if (once == nullptr) {
        w.layers.push_back(value);
      } else if (*once) {
        return std::string(a) + " is given twice";
      } else {
        *once = value;
      }
    } else if (a.starts_with("--")) {
      // Only words starting "--" are options, so a negative number such as "-1" stays a positional
      // word.
      return "unknown option " + quoted(a) + "; " + std::string(kUsage);
    } else {
      w.positional.push_back(a);
    }
  }
  return "";
}

std::string read_range(const Words& w, std::size_t first,
                       std::vector<double>& angles) {
  // The range, if given, is the positional word at index `first`; the readers have already limited
  // how many positional words there may be.
  return w.positional.size() > first ? parse_range(w.positional[first], angles)
                                     : angle_range(0.0, 180.0, 1.0, angles);
}

std::string read_geometry_form(const Words& w, Request& r) {
  if (w.positional.size() < 4 || w.positional.size() > 5) {
    return (w.positional.size() < 4 ? "too few arguments; "
                                    : "too many arguments; ") +
           std::string(kUsage);
  }
  // The beam and elevation apply only to the stack form; --beam is named first when both are
  // given.
  if (w.beam || w.elevation) {
    return std::string(w.beam ? "--beam" : "--elevation") +
           " goes with the layers of --layer, not with R1 R2 STS STC";
  }
  integrals::Geometry& g = r.geometry;
  // geometry_problem runs on g after all four reads. Its message is returned only when the four
  // numbers were fine, because the earlier problems come first in the list.
  for (std::string p : {number_problem("R1", w.positional[0], g.r1),
                        number_problem("R2", w.positional[1], g.r2),
                        number_problem("STS", w.positional[2], g.sts),
                        number_problem("STC", w.positional[3], g.stc),
                        integrals::geometry_problem(g)}) {
    if (!p.empty()) return p;
  }
  return read_range(w, 4, r.angles);
}

std::string read_stack_form(const Words& w, Request& r) {
  if (w.positional.size() > 1) {
    return "--layer cannot be mixed with the positional form R1 R2 STS STC; "
           "give the angles FROM:TO:STEP alone beside the layers";
  }
  // The stack is emplaced before it is read, so r.stack is set even when a later problem is
  // returned.
  integrals::StackRequest& s = r.stack.emplace();
  for (std::string_view text : w.layers) {
    // Each layer is appended first and then filled by parse_layer; on failure the appended layer
    // keeps its default value.
    if (std::string p = parse_layer(text, s.layers.emplace_back());
        !p.empty()) {
      return p;
    }
  }
  if (w.beam) {
    if (std::string p = parse_beam(*w.beam, s.beam.emplace()); !p.empty()) {
      return p;
    }
  }
  if (w.elevation) {
    if (std::string p =
            number_problem("--elevation", *w.elevation, s.elevation_deg);
        !p.empty()) {
      return p;
    }
  }
  // The whole stack is checked only after every layer, the beam and the elevation have been read.
  if (std::string p = integrals::stack_problem(s); !p.empty()) return p;
  return read_range(w, 0, r.angles);
}

}  // namespace

ParsedCommand parse_command(std::span<const std::string_view> args) {
  ParsedCommand out;
  Words w;
  out.problem = split_words(args, w);
  if (!out.problem.empty()) return out;
  Request& r = out.request;
  // The tolerance is checked before either form, so a bad --rtol is reported ahead of any problem
  // with the numbers or layers.
  if (w.rtol) {
    out.problem = number_problem("rtol", *w.rtol, r.rtol);
    if (out.problem.empty()) out.problem = integrals::rtol_problem(r.rtol);
    if (!out.problem.empty()) return out;
  }
  // A single --layer is enough to select the stack form.
  out.problem =
      w.layers.empty() ? read_geometry_form(w, r) : read_stack_form(w, r);
  return out;
}

}  // namespace kovint
