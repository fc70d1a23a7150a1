// The state of the record layer for one run.
#ifndef RECIO_RUN_STATE_H_
#define RECIO_RUN_STATE_H_

#include <cstddef>

#include "recio/platform.h"
#include "recio/unit_table.h"

namespace recio {

class RunState {
 public:
  explicit RunState(Platform& platform) : platform(platform) {}

  Platform& platform;
  UnitTable units;
  // Set while the exit hook closes the units: a failure met then is
  // reported and the hook goes on.
  bool exit_hook_running = false;
  // A failure was reported while the hook ran; the run then ends with
  // status 1 even if it was stopping normally.
  bool failed_in_exit_hook = false;
  // Blank file names have used the command-line arguments 1 to this.
  std::size_t arguments_used = 0;
};

// The state of the active run.
RunState& run_state();

}  // namespace recio

#endif  // RECIO_RUN_STATE_H_
