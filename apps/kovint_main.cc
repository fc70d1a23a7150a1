// kovint: the converged averages of the transmission of broken paths over the
// inner disc and the ring, and the ratios that kovret and kovren approximate,
// as CSV on standard output.
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/kovint_cli/kovint_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const kovint::RunResult r = kovint::run_kovint(args);
  // The whole table was built before anything is written: a failure leaves
  // standard output empty.
  std::fwrite(r.out.data(), 1, r.out.size(), stdout);
  std::fwrite(r.err.data(), 1, r.err.size(), stderr);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("kovint: cannot write standard output\n", stderr);
    return kovint::kExitFailure;
  }
  return r.status;
}
