// Whole runs of kovren and kovret on the in-memory platform: the control file
// and every file the run makes are byte strings, and the end of the run comes
// back to the caller instead of ending the process. Used by the fuzz targets
// of the programs, by the fault sweeps and by whatever runs a control file
// without a file system of its own.
#ifndef MEMORY_RUN_MEMORY_RUN_H_
#define MEMORY_RUN_MEMORY_RUN_H_

#include <string_view>

#include "driver/case_observer.h"
#include "recio/memory/memory_platform.h"

namespace memory_run {

enum class ProgramName { kovren, kovret };

// The control file that the program reads: "KOVREN.DAT" or "KOVRET.DAT".
std::string_view control_file(ProgramName program);

struct RunOutcome {
  // The exit status of a run that ended; -1 when it was given up at the
  // case limit.
  int status = -1;
  bool ended() const { return status >= 0; }
};

// Runs the program with a fresh model on `platform`, which holds the control
// file (or not) and any other files, until the run ends, or until it starts
// case number `max_cases` + 1: the run is given up there, before that case's
// angle loop, and its files are released as they stand. `observer`, when
// given, sees each case written in full.
RunOutcome run_program(ProgramName program, recio::MemoryPlatform& platform,
                       int max_cases, driver::CaseObserver* observer = nullptr);

}  // namespace memory_run

#endif  // MEMORY_RUN_MEMORY_RUN_H_
