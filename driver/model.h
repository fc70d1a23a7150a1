// What the case driver needs from a program's model.
#ifndef DRIVER_MODEL_H_
#define DRIVER_MODEL_H_

#include "driver/case_state.h"

namespace driver {

class Model {
 public:
  virtual ~Model() = default;

  // Checked after the set-up values of a case and before its angle loop: the
  // reason why the case would take the model's tables out of their bounds,
  // or nullptr when the case fits.
  virtual const char* refusal(const CaseState& c) const = 0;

  // Evaluates the angle of index I (1..NTH, TH(I) > 1e-4): leaves DEN(I) and,
  // where the model has a numerator, NUM(I) in `c`.
  virtual void evaluate_angle(CaseState& c, int I) = 0;
};

}  // namespace driver

#endif  // DRIVER_MODEL_H_
