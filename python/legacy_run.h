// Whole runs of kovren and kovret in memory for the Python module: the control
// file is a byte string, and each case comes back as the floats the program
// held when it wrote the case's table.
#ifndef PYTHON_LEGACY_RUN_H_
#define PYTHON_LEGACY_RUN_H_

#include <array>
#include <string>
#include <vector>

#include "driver/case_state.h"
#include "memory_run/memory_run.h"

namespace kovre_python {

// One case as written: its parameters, which grid angles its model
// evaluated, the ratio at each grid angle and the resampled table, as
// stored. The angles not evaluated keep older entries.
struct CaseTables {
  float R1 = 0.0f, R2 = 0.0f, STS = 0.0f, STC = 0.0f, TET0 = 0.0f;
  std::array<bool, driver::kMaxAngles> evaluated{};
  std::array<float, driver::kMaxAngles> RAT{};
  std::array<float, driver::kOutValues> OUT{};
};

struct LegacyRun {
  std::vector<CaseTables> cases;  // the cases written in full, in order
  int status = 0;                 // the program's exit status
  std::string report;             // what it wrote to standard error
};

// Runs the program from a fresh start on a control file holding `control`,
// with no command-line arguments and an empty standard input, to its end.
// Output files are kept in memory and dropped; they can be made in the top
// folder and in each of `folders`.
LegacyRun run_legacy(memory_run::ProgramName program,
                     const std::string& control,
                     const std::vector<std::string>& folders);

}  // namespace kovre_python

#endif  // PYTHON_LEGACY_RUN_H_
