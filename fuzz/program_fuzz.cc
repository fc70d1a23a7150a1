#include "fuzz/program_fuzz.h"

#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/run_checks.h"
#include "recio/memory/memory_platform.h"

namespace fuzz {

void fuzz_program(memory_run::ProgramName program, std::string_view control) {
  const std::string control_name(memory_run::control_file(program));
  recio::MemoryPlatform platform;
  platform.add_file(control_name, std::string(control));
  // Blank file names take the argument, then ask: a blank answer, which
  // asks again, and a name; a fourth blank name meets the end of the input.
  platform.set_arguments({"ARGUMENT.TXT"});
  platform.set_stdin("  \nANSWER.TXT\n", false);
  memory_run::RunOutcome outcome =
      memory_run::run_program(program, platform, kCasesPerInput);
  if (outcome.ended()) {
    std::string problem = ending_problem(
        outcome.status, platform.stdout_bytes(), platform.stderr_bytes());
    check(problem.empty(), problem,
          platform.stderr_bytes() + "\n" + platform.stdout_bytes());
  }
  check(platform.open_handles() == 0, "a file left open");
  // Output files hold whole records, also after a failure: the exit hook
  // writes out what a unit's buffer holds. A case may name the control file
  // itself, which then holds a mixture.
  for (const std::string& name : platform.file_names()) {
    if (name == control_name) continue;
    std::string problem = records_problem(platform.file(name));
    check(problem.empty(), problem, name);
  }
}

}  // namespace fuzz
