#include "python/control_cases.h"

#include "driver/case_state.h"
#include "recio/free_form.h"
#include "recio/memory/memory_platform.h"
#include "recio/record_reader.h"
#include "recio/run.h"
#include "recio/units.h"

namespace kovre_python {
namespace {

constexpr int kControlUnit = 5;
// The records as long as the fields the programs read them into.
constexpr std::size_t kNameLength = sizeof(driver::CaseState::FNAME);
constexpr std::size_t kTitleLength = sizeof(driver::CaseState::TITLE);

// The next record into a field of `length` characters. False at the end of
// the file where it is allowed.
bool read_field(std::string& field, std::size_t length, bool end_allowed) {
  field.assign(length, ' ');
  return recio::read_text(kControlUnit, field.data(), length, end_allowed) ==
         recio::EndStatus::read;
}

// Reads every case; a bad record ends the run, which the memory platform
// turns into recio::RunEnded.
void read_cases(const std::string& name, std::vector<ControlCase>& cases) {
  recio::open_unit(kControlUnit, name);
  ControlCase c;
  while (read_field(c.file_name, kNameLength, true)) {
    read_field(c.title, kTitleLength, false);
    read_field(c.comment, kTitleLength, false);
    float* const targets[] = {&c.R1, &c.R2, &c.STS, &c.STC, &c.TET0};
    recio::read_reals(kControlUnit, targets);
    cases.push_back(c);
  }
  recio::close_unit(kControlUnit);
}

}  // namespace

ControlCases read_control_cases(const std::string& name,
                                const std::string& bytes) {
  recio::MemoryPlatform platform;
  platform.add_file(name, bytes, true);
  ControlCases result;
  try {
    recio::Run run(platform);
    read_cases(name, result.cases);
  } catch (const recio::RunEnded&) {
    result.report = platform.stderr_bytes();
  }
  return result;
}

}  // namespace kovre_python
