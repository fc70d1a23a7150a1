#include "memory_run/memory_run.h"

#include <memory>

#include "driver/case_driver.h"
#include "model_kovren/kovren_model.h"
#include "model_kovret/kovret_model.h"
#include "numeric/fp_environment.h"
#include "recio/run.h"

namespace memory_run {
namespace {

struct CaseLimitReached {};

// The driver asks the model for its refusal once per case, after the case's
// set-up and before its angle loop: the place to count cases and give up a
// run that has done enough work for one input.
class CaseLimit final : public driver::Model {
 public:
  CaseLimit(driver::Model& model, int max_cases)
      : model_(model), cases_left_(max_cases) {}

  const char* refusal(const driver::CaseState& c) const override {
    if (cases_left_-- == 0) throw CaseLimitReached{};
    return model_.refusal(c);
  }

  void evaluate_angle(driver::CaseState& c, int I) override {
    model_.evaluate_angle(c, I);
  }

 private:
  driver::Model& model_;
  mutable int cases_left_;
};

// The model's storage is program-lifetime, zero at start: each run gets a
// new one, so that no input depends on the inputs run before it.
std::unique_ptr<driver::Model> fresh_model(ProgramName program) {
  if (program == ProgramName::kovren) {
    return std::make_unique<model_kovren::KovrenModel>();
  }
  return std::make_unique<model_kovret::KovretModel>();
}

}  // namespace

std::string_view control_file(ProgramName program) {
  return program == ProgramName::kovren ? driver::kKovren.control_file
                                        : driver::kKovret.control_file;
}

RunOutcome run_program(ProgramName program, recio::MemoryPlatform& platform,
                       int max_cases, driver::CaseObserver* observer) {
  const driver::Program& rules =
      program == ProgramName::kovren ? driver::kKovren : driver::kKovret;
  std::unique_ptr<driver::Model> model = fresh_model(program);
  CaseLimit limited(*model, max_cases);
  numeric::init_floating_point();
  // The run's destructor releases what a run given up still holds.
  recio::Run run(platform);
  try {
    driver::run_cases(rules, limited, observer);
  } catch (const recio::RunEnded& ended) {
    return {ended.status};
  } catch (const CaseLimitReached&) {
  }
  return {};
}

}  // namespace memory_run
