/*
 * Reads a unit's input records as free-form reals into the targets, and ends the run with a READ
 * report on any failure.
 */
#include "recio/free_form.h"

#include "recio/termination.h"
#include "recio/text/free_form_reader.h"
#include "recio/units.h"

namespace recio {

void read_reals(int unit, std::span<float* const> targets) {
  InputRecords source = unit_source(unit);
  ReadStatus status = read_free_form(source, targets);
  if (!status.ok()) {
    fail_run(status, Statement::read, unit_file_name(unit));
  }
}

}  // namespace recio
