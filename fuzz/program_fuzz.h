// The fuzz target of a whole program: the input is its control file.
#ifndef FUZZ_PROGRAM_FUZZ_H_
#define FUZZ_PROGRAM_FUZZ_H_

#include <string_view>

#include "memory_run/memory_run.h"

namespace fuzz {

// Cases of one input that are run; a later case is given up before its
// angle loop. Every case costs 129 angles of the model, and cases after the
// third take no path through the code that the first three cannot.
inline constexpr int kCasesPerInput = 3;

// Runs the program in memory on `control` as its control file, with one
// command-line argument and a name on standard input for blank file names,
// and checks the end of the run (run_checks.h), the records of every file
// the run wrote, and that no file is left open. A check that fails aborts.
void fuzz_program(memory_run::ProgramName program, std::string_view control);

}  // namespace fuzz

#endif  // FUZZ_PROGRAM_FUZZ_H_
