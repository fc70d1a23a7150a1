// A whole run of kovint in memory: the arguments in, the text for standard
// output and standard error and the exit status out.
#ifndef APPS_KOVINT_CLI_KOVINT_RUN_H_
#define APPS_KOVINT_CLI_KOVINT_RUN_H_

#include <span>
#include <string>
#include <string_view>

#include "integrals/layer_averages.h"
#include "integrals/transmission.h"

namespace kovint {

// Not converged, or the output could not be written.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadArguments = 2;

struct RunResult {
  int status = 0;
  std::string out;  // the CSV table, only on success
  std::string err;  // one line starting "kovint: ", only on failure
};

// `threads` as for integrals::transmission.
RunResult run_kovint(std::span<const std::string_view> args,
                     unsigned threads = 0);

// The header line and one row per angle: every number with 12 significant
// digits, a value that is not a number written "nan". A stack's table has a
// column per layer, numbered from 1 at the centre.
std::string csv_header();
std::string csv_row(double angle, const integrals::Averages& a);
std::string csv_header(std::size_t layers);
std::string csv_row(double angle, const integrals::LayerRow& row);

}  // namespace kovint

#endif  // APPS_KOVINT_CLI_KOVINT_RUN_H_
