#include "python/legacy_run.h"

#include <limits>

#include "recio/memory/memory_platform.h"

namespace kovre_python {
namespace {

class CaseCollector final : public driver::CaseObserver {
 public:
  explicit CaseCollector(std::vector<CaseTables>& cases) : cases_(cases) {}

  void case_written(const driver::CaseState& c) override {
    cases_.push_back(
        {c.R1, c.R2, c.STS, c.STC, c.TET0, c.NTH, c.TH, c.RAT, c.OUT});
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
  run.report = platform.stderr_bytes();
  return run;
}

}  // namespace kovre_python
