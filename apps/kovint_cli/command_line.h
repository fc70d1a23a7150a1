// The command line of kovint:
//   kovint [--rtol X] R1 R2 STS STC [FROM:TO:STEP]
// The angles run from FROM by STEP up to TO, TO included when a step lands on
// it (within rounding); the default range is 0:180:1.
#ifndef APPS_KOVINT_CLI_COMMAND_LINE_H_
#define APPS_KOVINT_CLI_COMMAND_LINE_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "integrals/transmission.h"

namespace kovint {

struct Request {
  integrals::Geometry geometry;
  double rtol = integrals::kDefaultRtol;
  std::vector<double> angles;
};

struct ParsedCommand {
  Request request;
  std::string problem;  // empty when the request is usable
};

// A decimal number taking the whole text, finite; false otherwise.
bool parse_number(std::string_view text, double& x);

// The angles of FROM:TO:STEP, or a problem.
std::string angle_range(double from, double to, double step,
                        std::vector<double>& angles);

// The arguments after the program name.
ParsedCommand parse_command(std::span<const std::string_view> args);

}  // namespace kovint

#endif  // APPS_KOVINT_CLI_COMMAND_LINE_H_
