#include "model_kovren/kovren_model.h"

#include <cassert>

#include "recio/termination.h"

namespace model_kovren {

namespace {
constexpr const char* kTooManyBins =
    "kovren: more than 12 radius bins between R1 and R2 (N2 - N1 > 12)";
}  // namespace

const char* KovrenModel::refusal(const driver::CaseState& c) const {
  return bin_count(c) > kMaxBins ? kTooManyBins : nullptr;
}

void KovrenModel::evaluate_angle(driver::CaseState& c, int I) {
  // The driver asks for the refusal first; this guards the tables all the
  // same, whoever calls.
  if (const char* reason = refusal(c)) recio::fail_case(reason);
  assert(I >= 1 && I <= driver::kMaxAngles);
  build_path_tables(c, c.TH[static_cast<unsigned>(I - 1)], tables_);
  sum_attenuation(c, I, tables_, sums_);
}

}  // namespace model_kovren
