#include "apps/kovint_cli/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kovint {

namespace {

constexpr std::string_view kUsage =
    "usage: kovint [--rtol X] R1 R2 STS STC [FROM:TO:STEP]";

// Steps that land on TO up to rounding of (TO - FROM) / STEP still count.
constexpr double kStepSlack = 1e-9;

std::string quoted(std::string_view text) {
  std::string q;
  q.reserve(text.size() + 2);
  q += '\'';
  q += text;
  q += '\'';
  return q;
}

std::string number_problem(std::string_view name, std::string_view text,
                           double& x) {
  if (parse_number(text, x)) return "";
  return std::string(name) + " must be a finite decimal number (got " +
         quoted(text) + ")";
}

std::string parse_range(std::string_view text, std::vector<double>& angles) {
  const std::size_t c1 = text.find(':');
  const std::size_t c2 =
      c1 == std::string_view::npos ? c1 : text.find(':', c1 + 1);
  if (c2 == std::string_view::npos ||
      text.find(':', c2 + 1) != std::string_view::npos) {
    return "the angles must be given as FROM:TO:STEP (got " + quoted(text) +
           ")";
  }
  double from = 0.0, to = 0.0, step = 0.0;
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
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) return false;
  }
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), x);
  if (end != text.data() + text.size()) return false;
  // A decimal closer to 0 than the smallest subnormal is 0 (or the nearest
  // subnormal) to strtod; from_chars only calls it out of range, as it
  // does a decimal beyond the largest double, which strtod makes infinite.
  if (ec == std::errc::result_out_of_range) {
    x = std::strtod(std::string(text).c_str(), nullptr);
  } else if (ec != std::errc()) {
    return false;
  }
  return std::isfinite(x);
}

std::string angle_range(double from, double to, double step,
                        std::vector<double>& angles) {
  char buf[160];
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
  if (!(count <= static_cast<double>(integrals::kMaxAngles))) {
    std::snprintf(buf, sizeof buf,
                  "at most %zu angles are allowed (FROM:TO:STEP gives %.17g)",
                  integrals::kMaxAngles, count);
    return buf;
  }
  const auto n = static_cast<std::size_t>(count);
  angles.clear();
  for (std::size_t k = 0; k < n; ++k) {
    angles.push_back(from + static_cast<double>(k) * step);
  }
  return "";
}

ParsedCommand parse_command(std::span<const std::string_view> args) {
  ParsedCommand out;
  Request& r = out.request;
  std::vector<std::string_view> positional;
  bool rtol_seen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--rtol") {
      if (rtol_seen || i + 1 == args.size()) {
        out.problem =
            rtol_seen ? "--rtol is given twice" : "--rtol needs a value";
        return out;
      }
      rtol_seen = true;
      out.problem = number_problem("rtol", args[++i], r.rtol);
      if (!out.problem.empty()) return out;
    } else if (args[i].starts_with("--")) {
      out.problem =
          "unknown option " + quoted(args[i]) + "; " + std::string(kUsage);
      return out;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() < 4 || positional.size() > 5) {
    out.problem = (positional.size() < 4 ? "too few arguments; "
                                         : "too many arguments; ") +
                  std::string(kUsage);
    return out;
  }
  integrals::Geometry& g = r.geometry;
  for (std::string p :
       {number_problem("R1", positional[0], g.r1),
        number_problem("R2", positional[1], g.r2),
        number_problem("STS", positional[2], g.sts),
        number_problem("STC", positional[3], g.stc),
        integrals::geometry_problem(g), integrals::rtol_problem(r.rtol)}) {
    if (!p.empty()) {
      out.problem = p;
      return out;
    }
  }
  out.problem = positional.size() == 5 ? parse_range(positional[4], r.angles)
                                       : angle_range(0.0, 180.0, 1.0, r.angles);
  return out;
}

}  // namespace kovint
