// The model of kovren: for each evaluated grid angle, the path-length tables
// over the bins of the ring and 90 directions, then the attenuation sums
// that leave NUM(I) and DEN(I).
#ifndef MODEL_KOVREN_KOVREN_MODEL_H_
#define MODEL_KOVREN_KOVREN_MODEL_H_

#include "driver/case_state.h"
#include "driver/model.h"
#include "model_kovren/attenuation_sums.h"
#include "model_kovren/path_tables.h"

namespace model_kovren {

// The storage is program-lifetime: zero when the one model object of a run
// is made, never reset between cases or angles.
class KovrenModel : public driver::Model {
 public:
  // Refuses a case with more than 12 bins (N2 - N1 > 12), which the tables
  // cannot hold; denormal R1 and R2 can give 14. A case with fewer than one
  // bin fits: it tabulates and sums nothing.
  const char* refusal(const driver::CaseState& c) const override;

  void evaluate_angle(driver::CaseState& c, int I) override;

  const PathTables& tables() const { return tables_; }
  const AttenuationSums& sums() const { return sums_; }

 private:
  PathTables tables_;
  AttenuationSums sums_;
};

}  // namespace model_kovren

#endif  // MODEL_KOVREN_KOVREN_MODEL_H_
