// The command line of kovint, in the form of the two-layer geometry
//   kovint [--rtol X] R1 R2 STS STC [FROM:TO:STEP]
// or of a stack of layers, given from the centre outwards,
//   kovint [--rtol X] [--beam WIDTH[:CENTRE]] [--elevation DEGREES]
//          --layer R:MU[:MU_OUT] [--layer R:MU[:MU_OUT]]... [FROM:TO:STEP]
// The angles run from FROM by STEP up to TO, TO included when a step lands on
// it (within rounding); the default range is 0:180:1.
#ifndef APPS_KOVINT_CLI_COMMAND_LINE_H_
#define APPS_KOVINT_CLI_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "integrals/layer_averages.h"
#include "integrals/transmission.h"

namespace kovint {

struct Request {
  integrals::Geometry geometry;
  std::optional<integrals::StackRequest> stack;  // the form of a stack
  double rtol = integrals::kDefaultRtol;
  std::vector<double> angles;
};

struct ParsedCommand {
  Request request;
  std::string problem;  // empty when the request is usable
};

// A decimal number taking the whole text, finite; false otherwise. A
// decimal closer to 0 than the smallest subnormal reads as 0.
bool parse_number(std::string_view text, double& x);

// The angles of FROM:TO:STEP, or a problem.
std::string angle_range(double from, double to, double step,
                        std::vector<double>& angles);

// The arguments after the program name.
ParsedCommand parse_command(std::span<const std::string_view> args);

}  // namespace kovint

#endif  // APPS_KOVINT_CLI_COMMAND_LINE_H_
