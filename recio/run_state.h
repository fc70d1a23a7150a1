// The state of the record layer for one run.
#ifndef RECIO_RUN_STATE_H_
#define RECIO_RUN_STATE_H_

#include <cstddef>

#include "recio/platform/platform.h"
#include "recio/unit_table.h"

namespace recio {

class RunState {
 public:
  explicit RunState(Platform& platform) : platform(platform) {}

  Platform& platform;
  UnitTable units;
  // The console's record in `units`, connected for the whole run.
  UnitRecord* console = nullptr;
  // The units' part of the exit hook: closes every connected unit but the
  // console. Termination lies below the units, which fail through it, so the
  // run hands it this step (run.cc).
  void (*close_units)() = nullptr;
  // Set while the exit hook closes the units: a failure met then is
  // reported and the hook goes on.
  bool exit_hook_running = false;
  // A failure was reported while the hook ran; the run then ends with
  // status 1 even if it was stopping normally.
  bool failed_in_exit_hook = false;
  // Blank file names have used the command-line arguments 1 to this.
  std::size_t arguments_used = 0;
};

// The state of the active run (run.h).
RunState& run_state();

}  // namespace recio

#endif  // RECIO_RUN_STATE_H_
