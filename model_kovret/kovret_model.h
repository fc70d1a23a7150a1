// The model of kovret: the mean transmission over the points of the inner
// disc, for paths that arrive at a point along one line and leave it along a
// second line turned by the grid angle 2·TH(I). Each evaluated angle rebuilds
// the path tables of bins 1..N2 (the whole outer disc) and sums the
// transmissions of bins 1..N1 (the inner disc) into DEN(I).
#ifndef MODEL_KOVRET_KOVRET_MODEL_H_
#define MODEL_KOVRET_KOVRET_MODEL_H_

#include <array>

#include "driver/case_state.h"
#include "driver/model.h"
#include "model_kovret/direction_slots.h"
#include "model_kovret/path_tables.h"
#include "model_kovret/sine_memo.h"

namespace model_kovret {

class KovretModel final : public driver::Model {
 public:
  // Refuses a case whose N1 or N2 exceeds the 20 bins of the tables (R1
  // above about 1.36·R2, or a denormal R2).
  const char* refusal(const driver::CaseState& c) const override;

  // Rebuilds the tables for TH(I) and leaves DEN(I). A failing math routine
  // or store ends the run at the first failing operation in loop order.
  void evaluate_angle(driver::CaseState& c, int I) override;

  const PathTables& tables() const { return tables_; }

 private:
  void tabulate(const driver::CaseState& c, float TH);
  float sum(const driver::CaseState& c) const;

  // What the directions of one slot share within an angle: the direction
  // angle, its sines, and sin(PHI - TH)·sin(TH), the first product of PX.
  // |S1| and |S2| feed the tests of PA and PB; the squares are kept widened
  // to the double they enter every root as.
  struct DirectionSines {
    float PHI = 0.0f;
    float abs_S1 = 0.0f, abs_S2 = 0.0f;
    double S1SQ = 0.0, S2SQ = 0.0;
    double sines_of_PX = 0.0;
  };

  PathTables tables_;
  std::array<DirectionSines, kSlots> sines_{};
  SineMemo sine_;
};

}  // namespace model_kovret

#endif  // MODEL_KOVRET_KOVRET_MODEL_H_
