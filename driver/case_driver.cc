#include "driver/case_driver.h"

#include <string>
#include <string_view>

#include "driver/case_setup.h"
#include "driver/output_table.h"
#include "numeric/fp_environment.h"
#include "recio/free_form.h"
#include "recio/record_reader.h"
#include "recio/record_writer.h"
#include "recio/termination.h"
#include "recio/units.h"

namespace driver {
namespace {

constexpr int kControlUnit = 5;

template <std::size_t N>
std::string_view text(const std::array<char, N>& field) {
  return {field.data(), N};
}

// A case outside the fixed tables is refused after its set-up, so that a
// failure of the set-up itself is reported first, and before any angle.
void refuse_case_outside_tables(const CaseState& c, const Model& model) {
  const char* reason = nullptr;
  if (c.NTH > kMaxAngles) {
    reason = "it has more than 129 grid angles (TET0 too large)";
  } else {
    reason = model.refusal(c);
  }
  if (reason == nullptr) return;
  // The name the output file was opened under: a blank FNAME has been
  // replaced by an argument or an answer on the console.
  std::string name(recio::unit_file_name(kOutputUnit));
  recio::fail_case("case stored in \"" + name + "\" refused: " + reason);
}

void read_parameters(CaseState& c) {
  float* const targets[] = {&c.R1, &c.R2, &c.STS, &c.STC, &c.TET0};
  recio::read_reals(kControlUnit, targets);
}

void echo_parameters(const CaseState& c, const Program& program) {
  const recio::Item echo[] = {" R1=",     c.R1,    "  R2=",   c.R2,
                              "  DELTA=", c.DELTA, "  STS=",  c.STS,
                              "  STC=",   c.STC,   "  TET0=", c.TET0};
  recio::write_formatted(recio::kConsoleUnit, "(6(A,F7.4))", echo);
  const recio::Item wait[] = {program.wait_record};
  recio::write_formatted(recio::kConsoleUnit, "(A)", wait);
}

void run_angles(CaseState& c, Model& model) {
  for (int I = 1; I <= c.NTH; ++I) {
    c.TH[I - 1] = grid_half_angle(c, I);
    if (angle_evaluated(c, I)) model.evaluate_angle(c, I);
  }
}

// One case of the control file. False when the control file has no case
// left.
bool run_case(CaseState& c, const Program& program, Model& model,
              CaseObserver* observer) {
  if (recio::read_text(kControlUnit, c.FNAME.data(), c.FNAME.size(), true) ==
      recio::EndStatus::ended) {
    return false;
  }
  recio::open_unit(kOutputUnit, text(c.FNAME));
  recio::read_text(kControlUnit, c.TITLE.data(), c.TITLE.size(), false);
  const recio::Item title[] = {text(c.TITLE)};
  recio::write_formatted(kOutputUnit, "(A)", title);
  const recio::Item stored_in[] = {text(c.TITLE), " STORED IN ", text(c.FNAME)};
  recio::write_formatted(recio::kConsoleUnit, "(3A)", stored_in);
  // The comment record goes into TITLE and is never used.
  recio::read_text(kControlUnit, c.TITLE.data(), c.TITLE.size(), false);
  read_parameters(c);
  store_step_and_end(c, program);
  echo_parameters(c, program);
  set_up_case(c);
  refuse_case_outside_tables(c, model);
  run_angles(c, model);
  write_output_table(c, program.has_numerator);
  recio::close_unit(kOutputUnit);
  if (observer != nullptr) observer->case_written(c);
  return true;
}

}  // namespace

void store_step_and_end(CaseState& c, const Program& program) {
  c.DELTA = program.DELTA(c.R1, c.R2);
  c.TET1 = numeric::to_single(double{c.TET0} + 129.0);
}

void run_cases(const Program& program, Model& model, CaseObserver* observer) {
  // The state of the whole run: zero at start, never reset between cases.
  CaseState c{};
  recio::open_unit(kControlUnit, program.control_file);
  c.NDIV = kDivisions;
  while (run_case(c, program, model, observer)) {
  }
  recio::close_unit(kControlUnit);
  recio::stop_run();
}

}  // namespace driver
