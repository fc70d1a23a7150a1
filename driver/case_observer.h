// A look at each case of a run as the program holds it, for callers that use
// the programs as a library: the ratios and the table as the floats that
// were written, not their printed fields.
#ifndef DRIVER_CASE_OBSERVER_H_
#define DRIVER_CASE_OBSERVER_H_

#include "driver/case_state.h"

namespace driver {

class CaseObserver {
 public:
  virtual ~CaseObserver() = default;

  // Called once per case, after its table has been written and its output
  // file closed. `c` is the run's state at that point: TITLE holds the
  // comment record, which was read into it after the title was written.
  virtual void case_written(const CaseState& c) = 0;
};

}  // namespace driver

#endif  // DRIVER_CASE_OBSERVER_H_
