/*
 * Runs kovint on an argument list entirely in memory. It parses the arguments, and a problem there
 * becomes exit status 2 with one error line. It then computes either the layer averages of a stack
 * or the transmission averages of the two-layer geometry, and writes one CSV row per angle after a
 * header. csv_line joins the numbers of every row, with any NotConverged failure becoming status
 * 1.
 */
#include "apps/kovint_cli/kovint_run.h"

#include <initializer_list>
#include <span>

#include "apps/kovint_cli/command_line.h"
#include "apps/kovint_cli/number_text.h"
#include "integrals/transmission.h"

namespace kovint {

namespace {

// A failure carries no table: the output is empty and the error is one prefixed line.
RunResult failure(int status, const std::string& what) {
  return {status, "", "kovint: " + what + "\n"};
}

}  // namespace

std::string csv_header() {
  return "angle,inner_both,inner_only,ring_both,ring_only,kovret,kovren,"
         "error\n";
}

// The fields of one row, comma separated.
std::string csv_line(std::initializer_list<double> head,
                     std::span<const double> middle, double last) {
  // The last field is passed on its own so that the row ends in a newline with no trailing comma.
  std::string s;
  for (double x : head) {
    append_number(s, x);
    s += ',';
  }
  for (double x : middle) {
    append_number(s, x);
    s += ',';
  }
  append_number(s, last);
  s += '\n';
  return s;
}

std::string csv_row(double angle, const integrals::Averages& a) {
  return csv_line({angle, a.inner_both, a.inner_only, a.ring_both, a.ring_only,
                   a.kovret, a.kovren},
                  {}, a.error);
}

// The columns are angle, then layer_1 to layer_N, then error.
std::string csv_header(std::size_t layers) {
  std::string s = "angle,";
  for (std::size_t k = 1; k <= layers; ++k) {
    s += "layer_" + std::to_string(k) + ",";
  }
  return s + "error\n";
}

std::string csv_row(double angle, const integrals::LayerRow& row) {
  // The values in row.average fill the columns between the angle and the error.
  return csv_line({angle}, row.average, row.error);
}

RunResult run_kovint(std::span<const std::string_view> args, unsigned threads) {
  const ParsedCommand command = parse_command(args);
  if (!command.problem.empty()) {
    return failure(kExitBadArguments, command.problem);
  }
  const Request& r = command.request;
  try {
    RunResult result{0, "", ""};
    if (r.stack) {
      const std::vector<integrals::LayerRow> rows =
          integrals::layer_averages(*r.stack, r.angles, r.rtol, threads);
      result.out = csv_header(r.stack->layers.size());
      // The row at index i belongs to the angle at the same index.
      for (std::size_t i = 0; i < rows.size(); ++i) {
        result.out += csv_row(r.angles[i], rows[i]);
      }
      return result;
    }
    const std::vector<integrals::Averages> rows =
        integrals::transmission(r.geometry, r.angles, r.rtol, threads);
    result.out = csv_header();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      result.out += csv_row(r.angles[i], rows[i]);
    }
    return result;
  } catch (const integrals::NotConverged& e) {
    return failure(kExitFailure, e.what());
  }
}

}  // namespace kovint
