#include "recio/record_reader.h"

#include "recio/termination.h"
#include "recio/units.h"

namespace recio {

namespace {

// A read that met the end of the file or a failed read. Only the end of the
// file may end quietly: a failed system read is reported even where the end
// is allowed, so that a read error in the control file cannot pass for its
// normal end.
EndStatus not_read(int unit, int met, bool end_allowed) {
  if (end_allowed && met == RecordSource::kEndOfFile) return EndStatus::ended;
  fail_read(unit, met);
}

bool no_record(int next) {
  return next == RecordSource::kEndOfFile || next == RecordSource::kReadFailed;
}

}  // namespace

void fail_read(int unit, int met) {
  const Failure& failure =
      met == RecordSource::kEndOfFile ? kEndOfFileEncountered : kFileReadError;
  fail_run(failure, Statement::read, unit_file_name(unit));
}

EndStatus read_text(int unit, char* field, std::size_t length,
                    bool end_allowed) {
  InputRecords source = unit_source(unit);
  int next = source.peek();
  if (no_record(next)) return not_read(unit, next, end_allowed);
  std::size_t copied = 0;
  while (copied < length && next >= 0) {
    field[copied++] = static_cast<char>(next);
    source.advance();
    next = source.peek();
  }
  for (std::size_t i = copied; i < length; ++i) field[i] = ' ';
  // The rest of a longer record is skipped, up to and including its LF.
  while (next >= 0) {
    source.advance();
    next = source.peek();
  }
  if (no_record(next)) return not_read(unit, next, end_allowed);
  source.advance();
  return EndStatus::read;
}

}  // namespace recio
