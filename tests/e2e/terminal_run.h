// Running a built program with a pseudo-terminal as its standard input,
// output and error, and answering its questions as a person at the terminal
// would.
#ifndef TESTS_E2E_TERMINAL_RUN_H_
#define TESTS_E2E_TERMINAL_RUN_H_

#include <string>
#include <vector>

#include "program_run.h"

namespace e2e {

// The terminal neither echoes what is typed nor translates line ends of the
// output, so `out` holds exactly the bytes the program wrote to standard
// output and standard error, in the order written. Lines are still edited
// by the terminal: a line reaches the program when LF is typed, and "\x04"
// typed at the start of a line is the end of the input.
//
// Each time `prompt` appears in the output, the next of `answers` is typed.
// A run that has not ended 30 seconds after its last output is killed
// (status 128 + SIGKILL).
RunResult run_on_terminal(const std::string& program, const Scratch& dir,
                          const std::string& prompt,
                          const std::vector<std::string>& answers);

}  // namespace e2e

#endif  // TESTS_E2E_TERMINAL_RUN_H_
