/*
 * Runs a legacy program on an in-memory platform and keeps each case as it is written.
 * CaseCollector is handed to run_program as the observer. Each case_written call appends one
 * CaseTables, so the cases end in the order they were written.
 */
#include "python/legacy_run.h"

#include <algorithm>
#include <limits>

#include "driver/case_driver.h"
#include "recio/memory/memory_platform.h"

namespace kovre_python {
namespace {

class CaseCollector final : public driver::CaseObserver {
 public:
  explicit CaseCollector(std::vector<CaseTables>& cases) : cases_(cases) {}

  void case_written(const driver::CaseState& c) override {
    CaseTables& t = cases_.emplace_back(
        CaseTables{c.R1, c.R2, c.STS, c.STC, c.TET0, {}, c.RAT, c.OUT});
    // evaluated holds kMaxAngles entries. Angles past that are not recorded, and entries past NTH
    // stay false.
    for (int I = 1; I <= std::min(c.NTH, driver::kMaxAngles); ++I) {
      t.evaluated[static_cast<std::size_t>(I - 1)] =
          driver::angle_evaluated(c, I);
    }
  }

 private:
  std::vector<CaseTables>& cases_;
};

}  // namespace

LegacyRun run_legacy(memory_run::ProgramName program,
                     const std::string& control,
                     const std::vector<std::string>& folders) {
  recio::MemoryPlatform platform;
  for (const std::string& folder : folders) platform.add_directory(folder);
  platform.add_file(std::string(memory_run::control_file(program)), control);
  LegacyRun run;
  CaseCollector collector(run.cases);
  memory_run::RunOutcome outcome = memory_run::run_program(
      program, platform, std::numeric_limits<int>::max(), &collector);
  run.status = outcome.status;
  // Read after run_program returns, so it holds everything written to standard error, whether the
  // run finished or failed.
  run.report = platform.stderr_bytes();
  return run;
}

}  // namespace kovre_python
