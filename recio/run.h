// One run of a program: the platform it runs on and the state of the record
// layer (unit table, exit-hook flag, command-line arguments used). Exactly one
// run is active at a time; the record operations, the failure reports and the
// checked arithmetic act on it.
#ifndef RECIO_RUN_H_
#define RECIO_RUN_H_

#include <memory>

#include "recio/platform/platform.h"

namespace recio {

class RunState;  // defined by the record layer

class Run {
 public:
  // Connects the console unit and makes this run the active one.
  explicit Run(Platform& platform);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

 private:
  std::unique_ptr<RunState> state_;
};

}  // namespace recio

#endif  // RECIO_RUN_H_
