// The checks of the arguments of the converged averages, shared by every
// front end so that each words a refusal the same way: an empty string when
// the arguments are usable, otherwise one line saying what is wrong (no
// program name, no newline).
#ifndef INTEGRALS_ARGUMENT_CHECKS_H_
#define INTEGRALS_ARGUMENT_CHECKS_H_

#include <cstddef>
#include <span>
#include <string>

#include "integrals/routes/averages.h"
#include "integrals/stack_request.h"

namespace integrals {

inline constexpr double kDefaultRtol = 1e-9;
inline constexpr double kMinRtol = 1e-13;
inline constexpr double kMaxRtol = 1e-2;
inline constexpr std::size_t kMaxAngles = 1000000;
inline constexpr std::size_t kMostLayers = 16;

std::string geometry_problem(const Geometry& g);
std::string rtol_problem(double rtol);
std::string angles_problem(std::span<const double> angles_deg);

// Layers are numbered from 1 at the centre in the messages.
std::string stack_problem(const StackRequest& r);

// The shortest text that reads back as x ("0.1", "1e-14", "inf", "nan").
std::string number_text(double x);

}  // namespace integrals

#endif  // INTEGRALS_ARGUMENT_CHECKS_H_
